#pragma once

#include <cstdint>
#include <string>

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

// A picture: a sprite drawn over the element's rectangle. Below 1, `fillAmount` shows only that
// part of it from the bottom up, as a cup fills.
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

enum class TextAlignment { Left, Centre, Right };

// A label in the element's rectangle, wrapped to its width and centred in its height. Sizes are in
// canvas pixels; colours are RGBA, and an outline whose colour is fully transparent is not drawn.
class UiText final : public Component {
public:
    std::string text;
    float fontSize = 64.0f;
    std::uint32_t color = 0x5d4037ffu;  // the art's dark warm brown
    TextAlignment alignment = TextAlignment::Centre;
    std::uint32_t outlineColor = 0x00000000u;
    float outlineWidth = 0.0f;
    bool raycastTarget = false;
};

// A clickable element. Click handlers run in the order they were added. The engine provides
// it; the scene adds it.
class UiButton : public Component {
public:
    Signal<> onClick;
    bool interactable = true;

    // What a tap does: runs the handlers when the button is interactable and shown.
    virtual bool Click() = 0;

protected:
    UiButton() = default;
};

// A list's window onto its content. What lies outside the window takes no pointer, and a finger
// dragged on a button inside it scrolls the list instead of pressing the button. The engine
// provides it; the scene adds it.
class UiScrollView : public Component {
protected:
    UiScrollView() = default;
};

// Routes the primary pointer to the UI: the element on top under the finger takes it, and a
// press and a release there click the button it belongs to. The engine provides it; the scene
// adds one. The queries below answer for the whole scene, with or without one.
class UiEventSystem : public Component {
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

protected:
    UiEventSystem() = default;
};

}  // namespace platform
