// The UI elements and the event system that routes the pointer to them.
#include <cmath>

#include "platform/Device.h"
#include "platform/Input.h"
#include "platform/Ui.h"
#include "platform/host/Camera.h"
#include "platform/host/Scene.h"
#include "platform/host/SceneObject.h"

namespace platform {

Vector2 UiRect::anchoredPosition() const {
    const Vector3 local = transform().localPosition();
    return {local.x * kCanvasPixelsPerUnit, local.y * kCanvasPixelsPerUnit};
}

void UiRect::SetAnchoredPosition(Vector2 position) {
    const Vector3 local = transform().localPosition();
    transform().SetLocalPosition(
        {position.x / kCanvasPixelsPerUnit, position.y / kCanvasPixelsPerUnit, local.z});
}

bool UiRect::Contains(Vector2 world) const {
    const Vector3 centre = transform().position();
    const Vector3 scale = transform().lossyScale();
    const float halfWidth = std::fabs(sizeDelta.x * scale.x) / (2.0f * kCanvasPixelsPerUnit);
    const float halfHeight = std::fabs(sizeDelta.y * scale.y) / (2.0f * kCanvasPixelsPerUnit);
    return std::fabs(world.x - centre.x) <= halfWidth && std::fabs(world.y - centre.y) <= halfHeight;
}

void UiImage::SetNativeSize() {
    if (!sprite) return;
    if (auto* rect = gameObject().GetComponent<UiRect>())
        rect->sizeDelta = {sprite->size.x * kCanvasPixelsPerUnit, sprite->size.y * kCanvasPixelsPerUnit};
}

void UiColumn::Update() {
    const Transform& t = transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        Transform& child = t.GetChild(i);
        const Vector3 local = child.localPosition();
        const float y = -spacing * static_cast<float>(i) / kCanvasPixelsPerUnit;
        if (local.x != 0.0f || local.y != y) child.SetLocalPosition({0.0f, y, local.z});
    }
}

bool UiButton::Click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    onClick.Raise();
    return true;
}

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

namespace {

// Whether an element that takes the pointer sits at `world`: an enabled image or text marked as a
// ray target, or a button, inside its rectangle.
bool TakesPointer(const Component& c, Vector2 world) {
    const SceneObject& o = c.gameObject();
    if (!o.activeInHierarchy()) return false;
    bool target = false;
    if (const auto* image = dynamic_cast<const UiImage*>(&c)) target = image->enabled && image->raycastTarget;
    if (const auto* text = dynamic_cast<const UiText*>(&c)) target = text->raycastTarget;
    if (dynamic_cast<const UiButton*>(&c) != nullptr) target = true;
    if (!target) return false;
    const UiRect* rect = o.GetComponent<UiRect>();
    return rect != nullptr && rect->Contains(world);
}

}  // namespace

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

void UiEventSystem::Update() {
    const Input& input = scene().input();
    if (!input.GetMouseButtonDown(0) && !input.GetMouseButtonUp(0)) return;
    const Vector2 world = ScreenToWorld(scene(), input.mousePosition());
    // The button drawn last, on top of the others, takes the pointer.
    UiButton* top = nullptr;
    scene().VisitComponents([&top, world](Component& c) {
        if (auto* button = dynamic_cast<UiButton*>(&c); button != nullptr && TakesPointer(c, world))
            top = button;
        return true;
    });
    if (input.GetMouseButtonDown(0)) pressed_ = top != nullptr ? RefTo(*top) : Ref<UiButton>();
    if (input.GetMouseButtonUp(0)) {
        UiButton* pressed = pressed_.get();
        pressed_.reset();
        if (pressed != nullptr && pressed == top) pressed->Click();
    }
}

}  // namespace platform
