#pragma once

#include "platform/host/Vector2.h"

namespace platform {
class Scene;
class SceneObject;
}  // namespace platform

// Where a player's finger can find a UI element: whether it is shown at all, and the screen
// pixel at the middle of its rectangle.
class UiReach {
public:
    // Shown, and not inside a list window that is closed.
    static bool Visible(const platform::SceneObject& object);
    // Visible, its middle inside the windows of the lists it is in, and not covered by an element
    // drawn over it: where a finger aiming at it presses it.
    static bool Reachable(platform::Scene& scene, const platform::SceneObject& object);
    // The screen pixel at the middle of the element's rectangle (its position when it has none).
    static platform::Vector2 Centre(platform::Scene& scene, const platform::SceneObject& object);
};
