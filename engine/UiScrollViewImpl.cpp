/*
 * Turns finger movement into the content's anchored y, once per frame. The press records the
 * starting offset and finger height; later frames place the content from those two values instead
 * of adding up steps, and letting go ends the drag.
 */
#include "engine/UiScrollViewImpl.h"

#include <cmath>

#include "platform/Input.h"
#include "platform/host/Scene.h"
#include "platform/host/SceneObject.h"

namespace engine {

void UiScrollViewImpl::Update() {
    const platform::Input& input = scene().input();
    const bool down = input.GetMouseButtonDown(0);
    if (!down && !dragging_) return;
    platform::UiRect* contentRect = content.get();
    const auto* window = gameObject().GetComponent<platform::UiRect>();
    if (contentRect == nullptr || window == nullptr || !input.GetMouseButton(0)) {
        dragging_ = false;
        return;
    }
    const platform::Vector2 finger = platform::UiEventSystem::ScreenToWorld(scene(), input.mousePosition());
    if (down) {
        dragging_ = window->Contains(finger);
        grabbedAt_ = contentRect->anchoredPosition().y;
        fingerAt_ = finger.y;
    }
    if (!dragging_) return;
    // The content moves with the finger and stops where its last row reaches the window's bottom.
    const float room = std::fmax(0.0f, contentRect->sizeDelta.y - window->sizeDelta.y);
    // World units become canvas units here. The clamp below keeps the result within 0..room, so
    // content shorter than the window stays at 0.
    const float wanted = grabbedAt_ + (finger.y - fingerAt_) * platform::kCanvasPixelsPerUnit;
    const platform::Vector2 at = contentRect->anchoredPosition();
    contentRect->SetAnchoredPosition({at.x, std::fmin(room, std::fmax(0.0f, wanted))});
}

}  // namespace engine
