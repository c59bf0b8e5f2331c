#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Resources.h"
#include "platform/host/Component.h"
#include "platform/host/Signal.h"
#include "platform/host/Vector2.h"
#include "platform/host/Vector3.h"

namespace platform {

class Scene;
class SceneObject;

// UI elements live in the scene like sprites: at their object's transform, in world units. Sizes
// are in canvas pixels of the reference display (1080 x 1920), which the game's camera shows at
// 96 pixels to a world unit.
constexpr float kCanvasPixelsPerUnit = 96.0f;

// The rectangle of a UI element. Its pivot, in fractions of its size from the bottom-left
// corner, sits at the object's position: (0.5, 0.5) centres it, (0.5, 1) hangs it from its top
// edge so that a growing height extends it downwards.
class UiRect final : public Component {
public:
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 pivot{0.5f, 0.5f};

    // The offset from the parent in canvas pixels; it moves the object.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    // Whether a world point falls inside the rectangle, with the object's scale applied.
    bool Contains(Vector2 world) const;
};

// A picture: a sprite drawn over the element's rectangle, partly when `fillAmount` is below 1.
class UiImage final : public Component {
public:
    SpriteRef sprite;
    bool enabled = true;
    float fillAmount = 1.0f;
    float alpha = 1.0f;
    bool raycastTarget = true;  // a pointer over it counts as over the UI

    // Sizes the element's rectangle to the sprite's own size.
    void SetNativeSize();
};

class UiText final : public Component {
public:
    std::string text;
    bool raycastTarget = false;
};

// A clickable element. Click handlers run in the order they were added.
class UiButton final : public Component {
public:
    Signal<> onClick;
    bool interactable = true;

    // What a tap does: runs the handlers when the button is interactable and shown.
    bool Click();
};

// A window onto its content: showing and hiding a list animates the window's height. Only what
// lies inside the window takes the pointer. A finger dragged up or down from inside the window
// scrolls the content, within its height; the content's anchored y is how far it is scrolled.
class UiScrollView final : public Component {
public:
    Ref<UiRect> content;

protected:
    void Update() override;

private:
    bool dragging_ = false;
    float grabbedAt_ = 0.0f;  // the content's anchored y when the finger went down
    float fingerAt_ = 0.0f;   // the finger's world y when it went down
};

// Lays its children out in a column going down from its own position, each centred in a slot
// `spacing` canvas pixels tall, as a list's content does; children added later join the column.
// The content's rectangle takes the column's height.
class UiColumn final : public Component {
public:
    float spacing = 160.0f;

protected:
    void Update() override;
};

// A looping animation made in the scene for a UI element: calls its events at their times
// (seconds from the start, on the scaled clock), over and over, from the start each time its
// object is shown.
class UiAnimation final : public Component {
public:
    struct Event {
        float time = 0.0f;
        std::function<void()> call;
    };
    std::vector<Event> events;  // in order of time, within the length
    float length = 1.0f;

protected:
    void OnEnable() override;
    void Update() override;

private:
    float time_ = 0.0f;
    std::size_t next_ = 0;
};

// Routes the primary pointer to the UI. The element on top under the finger takes it; a press
// and a release there click the button it belongs to (its own or its nearest parent's), unless
// the button is in a list and the finger was dragged in between (that scrolled the list). One
// sits in the scene.
class UiEventSystem final : public Component {
public:
    // The world point under the pointer at `screen` pixels, seen through the main camera.
    static Vector2 ScreenToWorld(Scene& scene, Vector2 screen);
    // The screen pixel where a world point is seen.
    static Vector2 WorldToScreen(Scene& scene, Vector3 world);
    // Whether a UI element that takes the pointer lies under `screen`.
    static bool IsPointerOverUI(Scene& scene, Vector2 screen);
    // Whether an element drawn over `element` takes the pointer all over its rectangle, so that
    // no finger can reach it: a popup's backdrop, or a screen shown over the one it is on.
    static bool IsCovered(Scene& scene, const SceneObject& element);

    // A finger moved this many screen pixels from where it went down on a list is scrolling it.
    static constexpr float kDragThreshold = 24.0f;

protected:
    void Update() override;

private:
    Ref<UiButton> pressed_;
    Vector2 pressedAt_{};
};

}  // namespace platform
