// The pointer's queries over the whole scene, and the component that turns presses and
// releases into clicks.
#include "engine/UiEventSystemImpl.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

#include "platform/Device.h"
#include "platform/Input.h"
#include "platform/host/Camera.h"
#include "platform/host/FloatMath.h"
#include "platform/host/Scene.h"
#include "platform/host/SceneObject.h"

namespace {

using platform::Component;
using platform::kCanvasPixelsPerUnit;
using platform::Scene;
using platform::SceneObject;
using platform::Transform;
using platform::UiButton;
using platform::UiImage;
using platform::UiRect;
using platform::UiScrollView;
using platform::UiText;
using platform::Vector2;
using platform::Vector3;

// Whether the element is inside every list window above it, where it can be seen.
bool InsideWindows(const SceneObject& o, Vector2 world) {
    for (const Transform* t = o.transform().parent(); t != nullptr; t = t->parent()) {
        const SceneObject& holder = t->gameObject();
        if (holder.GetComponent<UiScrollView>() == nullptr) continue;
        const auto* window = holder.GetComponent<UiRect>();
        if (window != nullptr && !window->Contains(world)) return false;
    }
    return true;
}

// Whether an element that takes the pointer sits at `world`: an enabled image or text marked as a
// ray target, or a button, inside its rectangle and inside the list windows it is in.
bool TakesPointer(const Component& c, Vector2 world) {
    const SceneObject& o = c.gameObject();
    if (!o.activeInHierarchy()) return false;
    bool target = false;
    if (const auto* image = dynamic_cast<const UiImage*>(&c)) target = image->enabled && image->raycastTarget;
    if (const auto* text = dynamic_cast<const UiText*>(&c)) target = text->raycastTarget;
    if (dynamic_cast<const UiButton*>(&c) != nullptr) target = true;
    if (!target) return false;
    const UiRect* rect = o.GetComponent<UiRect>();
    return rect != nullptr && rect->Contains(world) && InsideWindows(o, world);
}

bool TakesPointer(const SceneObject& o, Vector2 world) {
    for (std::size_t k = 0; k < o.componentCount(); ++k) {
        const Component& c = o.GetComponentAt(k);
        if (!c.destroyed() && TakesPointer(c, world)) return true;
    }
    return false;
}

// The UI is drawn as the hierarchy reads: roots in creation order, each before its children, and
// children in sibling order; the last element drawn under the finger is the one on top.
void FindTop(const Transform& t, Vector2 world, SceneObject*& top) {
    if (!t.gameObject().activeInHierarchy()) return;
    if (TakesPointer(t.gameObject(), world)) top = &t.gameObject();
    for (std::size_t i = 0; i < t.childCount(); ++i) FindTop(t.GetChild(i), world, top);
}

SceneObject* TopUnder(Scene& scene, Vector2 world) {
    SceneObject* top = nullptr;
    scene.VisitObjects([world, &top](SceneObject& o) {
        if (o.transform().parent() == nullptr) FindTop(o.transform(), world, top);
        return true;
    });
    return top;
}

// A button in a list: a finger dragged on it scrolls the list instead of pressing the button.
bool InsideList(const Component& c) {
    for (const Transform* t = c.transform().parent(); t != nullptr; t = t->parent())
        if (t->gameObject().GetComponent<UiScrollView>() != nullptr) return true;
    return false;
}

// The button a tap on `o` belongs to: its own, or that of the nearest parent that has one.
UiButton* ButtonOf(SceneObject* o) {
    for (Transform* t = o != nullptr ? &o->transform() : nullptr; t != nullptr; t = t->parent())
        if (auto* button = t->gameObject().GetComponent<UiButton>()) return button;
    return nullptr;
}

// The corners of an element's rectangle in the world, or none without a rectangle.
std::optional<std::array<Vector2, 4>> Corners(const SceneObject& o) {
    const UiRect* rect = o.GetComponent<UiRect>();
    if (rect == nullptr) return std::nullopt;
    const Vector3 origin = o.transform().position();
    const Vector3 scale = o.transform().lossyScale();
    const float w = rect->sizeDelta.x * scale.x / kCanvasPixelsPerUnit;
    const float h = rect->sizeDelta.y * scale.y / kCanvasPixelsPerUnit;
    const float left = origin.x - w * rect->pivot.x;
    const float bottom = origin.y - h * rect->pivot.y;
    return std::array<Vector2, 4>{
        {{left, bottom}, {left + w, bottom}, {left, bottom + h}, {left + w, bottom + h}}};
}

// Walks the hierarchy in drawing order from `t`: once `element` and everything drawn on it have
// been passed, any element that takes the pointer at all four corners hides it from a finger.
bool CoversAfter(const Transform& t, const SceneObject& element, const std::array<Vector2, 4>& corners,
                 bool& passed) {
    const SceneObject& o = t.gameObject();
    if (!o.activeInHierarchy()) return false;
    if (&o == &element) {
        passed = true;
        return false;
    }
    if (passed &&
        std::all_of(corners.begin(), corners.end(), [&o](Vector2 corner) { return TakesPointer(o, corner); }))
        return true;
    for (std::size_t i = 0; i < t.childCount(); ++i)
        if (CoversAfter(t.GetChild(i), element, corners, passed)) return true;
    return false;
}

}  // namespace

namespace platform {

Vector2 UiEventSystem::ScreenToWorld(Scene& scene, Vector2 screen) {
    const Camera* camera = scene.mainCamera();
    const float half = camera != nullptr ? camera->orthographicSize : 5.0f;
    const auto w = static_cast<float>(scene.device().screenWidth());
    const auto h = static_cast<float>(scene.device().screenHeight());
    const Vector3 eye = camera != nullptr ? camera->transform().position() : Vector3{};
    return {eye.x + (screen.x / w - 0.5f) * 2.0f * half * w / h, eye.y + (screen.y / h - 0.5f) * 2.0f * half};
}

Vector2 UiEventSystem::WorldToScreen(Scene& scene, Vector3 world) {
    const Camera* camera = scene.mainCamera();
    const float half = camera != nullptr ? camera->orthographicSize : 5.0f;
    const auto w = static_cast<float>(scene.device().screenWidth());
    const auto h = static_cast<float>(scene.device().screenHeight());
    const Vector3 eye = camera != nullptr ? camera->transform().position() : Vector3{};
    return {((world.x - eye.x) / (2.0f * half * w / h) + 0.5f) * w,
            ((world.y - eye.y) / (2.0f * half) + 0.5f) * h};
}

bool UiEventSystem::IsCovered(Scene& scene, const SceneObject& element) {
    const std::optional<std::array<Vector2, 4>> corners = Corners(element);
    if (!corners) return false;
    bool passed = false;
    bool covered = false;
    scene.VisitObjects([&](SceneObject& o) {
        if (o.transform().parent() == nullptr)
            covered = CoversAfter(o.transform(), element, *corners, passed);
        return !covered;
    });
    return covered;
}

bool UiEventSystem::IsPointerOverUI(Scene& scene, Vector2 screen) {
    const Vector2 world = ScreenToWorld(scene, screen);
    bool hit = false;
    // The whole scene is searched only on the frames that ask (a press), never every frame.
    scene.VisitComponents([&hit, world](Component& c) {
        hit = TakesPointer(c, world);
        return !hit;
    });
    return hit;
}

}  // namespace platform

namespace engine {

void UiEventSystemImpl::Update() {
    const platform::Input& input = scene().input();
    const Vector2 screen = input.mousePosition();
    if (input.GetMouseButtonDown(0)) {
        UiButton* button = ButtonOf(TopUnder(scene(), ScreenToWorld(scene(), screen)));
        pressed_ = platform::RefOrNone(button);
        pressedAt_ = screen;
    }
    if (UiButton* held = pressed_.get(); held != nullptr && input.GetMouseButton(0) && InsideList(*held)) {
        const Vector2 moved = screen - pressedAt_;
        if (platform::FloatMath::Hypot(moved.x, moved.y) > kDragThreshold) pressed_.reset();
    }
    if (!input.GetMouseButtonUp(0)) return;
    UiButton* pressed = pressed_.get();
    pressed_.reset();
    if (pressed != nullptr && pressed == ButtonOf(TopUnder(scene(), ScreenToWorld(scene(), screen))))
        pressed->Click();
}

}  // namespace engine
