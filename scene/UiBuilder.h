#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "foundation/DataManager.h"
#include "platform/EngineHost.h"
#include "platform/Ui.h"

// Makes the UI elements of the screens the way the game's art is laid out: every element at a
// local position in world units under its parent, sized by its picture ("UI/..." in the
// resources) unless a size in canvas pixels is given, every button with its click feedback.
class UiBuilder {
public:
    using ScreenMade = std::function<void(platform::SceneObject&)>;

    // How a label looks: its size in canvas pixels, its colour and its outline (none when
    // transparent). Dark brown on the light screens, white with a brown outline where it sits on
    // colour or over the game.
    struct TextStyle {
        float size;
        std::uint32_t colour;
        std::uint32_t outline;
    };
    static constexpr std::uint32_t kBrown = 0x5d4037ffu;
    static constexpr std::uint32_t kWhite = 0xffffffffu;
    static constexpr TextStyle kTitle{84.0f, kBrown, 0x00000000u};
    static constexpr TextStyle kBody{64.0f, kBrown, 0x00000000u};
    static constexpr TextStyle kOnColour{72.0f, kWhite, kBrown};
    static constexpr TextStyle kOverGame{64.0f, kWhite, kBrown};

    // `screenMade`, when set, is called with each screen's object as soon as it is made.
    explicit UiBuilder(platform::Scene& scene, ScreenMade screenMade = {})
        : scene_(scene), screenMade_(std::move(screenMade)) {}

    // An object without UI of its own: a group, a screen's holder.
    platform::SceneObject& Group(const std::string& name, platform::SceneObject* parent,
                                 platform::Vector3 at = {}, bool active = true);
    // A picture; decoration unless `takesPointer`.
    platform::UiImage& Image(const std::string& name, platform::SceneObject& parent, platform::Vector3 at,
                             const std::string& picture, bool takesPointer = false);
    platform::UiImage& Image(const std::string& name, platform::SceneObject& parent, platform::Vector3 at,
                             const std::string& picture, platform::Vector2 size, bool takesPointer = false);
    // A button on its picture, which clicks with the click sound and reports the click as made on
    // `screen`.
    platform::UiButton& Button(const std::string& name, platform::SceneObject& parent, platform::Vector3 at,
                               const std::string& picture, DataManager::ScreenName screen);
    platform::UiText& Text(const std::string& name, platform::SceneObject& parent, platform::Vector3 at,
                           const std::string& text, const TextStyle& style = kBody,
                           platform::Vector2 size = {900.0f, 120.0f});
    // A button's label, over the whole of the button, `size` canvas pixels tall.
    platform::UiText& Label(platform::UiButton& button, const std::string& text, float size = kOnColour.size);

    // A full-screen screen, hidden unless `shown`, on its own backdrop picture when one is named.
    platform::SceneObject& Screen(const std::string& name, platform::SceneObject& canvas, bool shown,
                                  const std::string& backdrop = {});

    platform::Scene& scene() const { return scene_; }

private:
    platform::Scene& scene_;
    ScreenMade screenMade_;
};
