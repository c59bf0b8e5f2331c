/*
 * Decides from the object tree whether an element can be seen and pressed, and where. Reachable
 * builds on Visible, then tests the same middle point that Centre converts to a screen pixel.
 */
#include "app/scenario/UiReach.h"

#include "platform/EngineHost.h"
#include "platform/Ui.h"

bool UiReach::Visible(const platform::SceneObject& object) {
    if (!object.activeInHierarchy()) return false;
    // The walk starts at the object itself, so a closed list window is not visible either. Each
    // enclosing list is tested, since one closed window hides all it holds.
    for (const platform::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        const platform::SceneObject& o = t->gameObject();
        if (o.GetComponent<platform::UiScrollView>() == nullptr) continue;
        const auto* window = o.GetComponent<platform::UiRect>();
        if (window != nullptr && window->sizeDelta.y < 1.0f) return false;
    }
    return true;
}

namespace {

platform::Vector3 WorldCentre(const platform::SceneObject& object) {
    platform::Vector3 world = object.transform().position();
    if (const auto* rect = object.GetComponent<platform::UiRect>()) {
        const platform::Vector3 scale = object.transform().lossyScale();
        // The position is that of the pivot, so it is shifted to the middle: a width of 200 with
        // pivot 0 moves half of it, 100 scaled pixels, converted to world units; pivot 0.5 moves
        // nothing.
        world.x += (0.5f - rect->pivot.x) * rect->sizeDelta.x * scale.x / platform::kCanvasPixelsPerUnit;
        world.y += (0.5f - rect->pivot.y) * rect->sizeDelta.y * scale.y / platform::kCanvasPixelsPerUnit;
    }
    return world;
}

}  // namespace

bool UiReach::Reachable(platform::Scene& scene, const platform::SceneObject& object) {
    if (!Visible(object)) return false;
    const platform::Vector3 centre = WorldCentre(object);
    // Starts at the parent, as an element is not clipped by its own window.
    for (const platform::Transform* t = object.transform().parent(); t != nullptr; t = t->parent()) {
        const platform::SceneObject& o = t->gameObject();
        if (o.GetComponent<platform::UiScrollView>() == nullptr) continue;
        const auto* window = o.GetComponent<platform::UiRect>();
        if (window != nullptr && !window->Contains(centre.xy())) return false;
    }
    return !platform::UiEventSystem::IsCovered(scene, object);
}

platform::Vector2 UiReach::Centre(platform::Scene& scene, const platform::SceneObject& object) {
    return platform::UiEventSystem::WorldToScreen(scene, WorldCentre(object));
}
