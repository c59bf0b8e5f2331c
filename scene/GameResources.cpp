#include "scene/GameResources.h"

#include <memory>
#include <string>

#include "platform/EngineHost.h"
#include "platform/Physics2D.h"
#include "platform/WaterBody.h"

namespace {

platform::SpriteRef MakeSprite(std::string name, platform::Vector2 size, std::uint32_t colour) {
    return std::make_shared<const platform::Sprite>(platform::Sprite{std::move(name), size, colour, {}});
}

platform::AudioClipRef MakeClip(std::string name, float length) {
    return std::make_shared<const platform::AudioClip>(platform::AudioClip{std::move(name), length});
}

// The screens' art, in world units (96 canvas pixels each): backdrops the size of the display,
// buttons, icons and the popup's parts.
struct UiArt {
    const char* path;
    platform::Vector2 size;
    std::uint32_t colour;
};

constexpr UiArt kUiArt[] = {
    {"UI/Loading/Background", {11.25f, 20.0f}, 0xfce4ecffu},
    {"UI/Loading/Cup", {3.0f, 4.2f}, 0xc8a27cffu},
    {"UI/Menu/Background", {11.25f, 20.0f}, 0xfff3e0ffu},
    {"UI/Menu/Logo", {8.0f, 3.0f}, 0x8b5a2bffu},
    {"UI/Button/Play", {5.0f, 1.8f}, 0xf48fb1ffu},
    {"UI/Button/DIY", {5.0f, 1.8f}, 0xb39ddbffu},
    {"UI/Button/Drink", {4.5f, 1.6f}, 0xf48fb1ffu},
    {"UI/Button/Ok", {4.0f, 1.6f}, 0x8db86bffu},
    {"UI/Button/Add", {4.0f, 1.6f}, 0x8db86bffu},
    {"UI/Button/WatchVideo", {5.0f, 1.5f}, 0xffb74dffu},
    {"UI/Button/Round", {1.4f, 1.4f}, 0xffffffffu},
    {"UI/Button/Topping", {1.6f, 1.6f}, 0xffffffffu},
    {"UI/Button/BG", {1.6f, 1.6f}, 0xffffffffu},
    {"UI/Icon/MusicOn", {0.9f, 0.9f}, 0x5d4037ffu},
    {"UI/Icon/MusicOff", {0.9f, 0.9f}, 0xbdbdbdffu},
    {"UI/Icon/VibrationOn", {0.9f, 0.9f}, 0x5d4037ffu},
    {"UI/Icon/VibrationOff", {0.9f, 0.9f}, 0xbdbdbdffu},
    {"UI/Icon/Back", {1.3f, 1.3f}, 0xffffffffu},
    {"UI/Icon/Previous", {1.4f, 1.4f}, 0xffffffffu},
    {"UI/Icon/Next", {1.4f, 1.4f}, 0xffffffffu},
    {"UI/Icon/Close", {1.0f, 1.0f}, 0xe53950ffu},
    {"UI/Icon/Lock", {0.6f, 0.6f}, 0x424242ffu},
    {"UI/Icon/Check", {0.7f, 0.7f}, 0x43a047ffu},
    {"UI/List/Window", {1.8f, 1.8f}, 0xffffffb0u},
    {"UI/List/Liquid", {1.9f, 3.0f}, 0xffffffffu},
    {"UI/DIY/Slot", {3.6f, 4.0f}, 0xffffffffu},
    {"UI/Hand", {1.4f, 1.4f}, 0xffe0b2ffu},
    {"UI/Popup/Black", {11.25f, 20.0f}, 0x000000ffu},
    {"UI/Popup/Window", {8.0f, 9.0f}, 0xfff8e1ffu},
    {"UI/Shake/Backdrop", {11.25f, 20.0f}, 0x00000080u},
    {"UI/Shake/Phone", {2.0f, 3.4f}, 0x424242ffu},
    {"Effect/Steam", {10.8f, 19.2f}, 0xffffff30u},
};

}  // namespace

platform::TemplateRef GameResources::LiquidBody(const Catalogue::Tea& tea) {
    const std::uint32_t colour = tea.colour;
    const std::string name = "Tea " + std::to_string(tea.index);
    return std::make_shared<const platform::Template>(name, [colour, name](platform::SceneObject& body) {
        auto& water = body.AddComponent<platform::WaterBody2D>();
        water.height = 3.0f;
        water.width = 26.52f;
        platform::SceneObject& bubbles = body.scene().CreateObject("Bubbles", &body.transform());
        water.bubbleParticles = platform::RefTo(bubbles.AddComponent<platform::ParticleEmitter>());
        bubbles.SetActive(false);
        auto& collider = body.AddComponent<platform::BoxCollider2D>();
        collider.size = {26.52f, 1.0f};
        collider.offset = {13.26f, -1.5f};
        auto& surface = body.AddComponent<platform::SpriteRenderer>();
        surface.sprite = MakeSprite(name + " surface", {26.52f, 0.2f}, colour);
    });
}

platform::TemplateRef GameResources::ToppingTemplate(const Catalogue::Topping& topping) {
    const Catalogue::Topping t = topping;
    return std::make_shared<const platform::Template>(
        "Topping " + std::to_string(t.id), [t](platform::SceneObject& object) {
            auto& picture = object.AddComponent<platform::SpriteRenderer>();
            picture.sprite = MakeSprite(t.name, {t.size, t.size}, t.colour);
            picture.sortingOrder = 2;
            auto& body = object.AddComponent<platform::Rigidbody2D>();
            body.mass = t.size;
            auto& collider = object.AddComponent<platform::BoxCollider2D>();
            collider.size = {t.size, t.size};
        });
}

void GameResources::Register(const Catalogue& catalogue, engine::ResourceRegistry& registry) {
    for (const Catalogue::Tea& tea : catalogue.teas()) {
        const std::string base = "Drink/Drink " + std::to_string(tea.index);
        registry.Add(base + "/UI", MakeSprite(tea.name, {2.6f, 3.9f}, tea.colour));
        registry.Add(base + "/texture", MakeSprite(tea.name + " in the cup", {6.0f, 9.5f}, tea.colour));
    }
    for (const Catalogue::Topping& topping : catalogue.toppings()) {
        const std::string base = "Topping/Topping " + std::to_string(topping.id);
        registry.Add(base + "/GameObject", ToppingTemplate(topping));
        registry.Add(base + "/UI", MakeSprite(topping.name, {1.2f, 1.2f}, topping.colour));
        registry.Add(base + "/image", MakeSprite(topping.name, {3.0f, 3.0f}, topping.colour));
    }
    for (const Catalogue::Background& bg : catalogue.backgrounds())
        registry.Add("BG/BG" + std::to_string(bg.id),
                     MakeSprite(bg.name, {kBackgroundWidth, kBackgroundHeight}, bg.colour));
    registry.Add("Audio/Fill", MakeClip("Fill", 1.8f));
    registry.Add("Audio/Drink", MakeClip("Drink", 1.2f));
    registry.Add("Audio/DrinkDone", MakeClip("DrinkDone", 1.0f));
    registry.Add("Audio/Shake", MakeClip("Shake", 2.5f));
    registry.Add("Audio/Click", MakeClip("Click", 0.1f));
    registry.Add("Audio/MusicMain", MakeClip("MusicMain", 96.0f));
    registry.Add("Audio/MusicGameplay", MakeClip("MusicGameplay", 120.0f));
    registry.Add("Cup/Cup", MakeSprite("Cup", {11.25f, 15.0f}, 0xffffff80u));
    for (const UiArt& art : kUiArt) registry.Add(art.path, MakeSprite(art.path, art.size, art.colour));
}
