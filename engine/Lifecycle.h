#pragma once

namespace platform {
class Component;
class SceneObject;
}  // namespace platform

namespace engine {

class SceneImpl;

// The component lifecycle: the one place that calls the hooks of platform::Component, so that
// their order is fixed and tested.
class Lifecycle {
public:
    // Recomputes active-in-hierarchy below `object` from its parent and delivers Awake,
    // OnEnable and OnDisable where a component's state no longer matches its object's.
    static void Refresh(platform::SceneObject& object);
    // Delivers the hooks for one component after it was attached.
    static void Sync(platform::Component& component);
    // Tears `object` and its subtree down now: OnDisable, OnDestroy, sequences stopped,
    // handles dead, memory released.
    static void Destroy(platform::SceneObject& object);

    static void RunPendingStarts(SceneImpl& scene);
    static void RunUpdates(SceneImpl& scene);
    static void SendPause(SceneImpl& scene, bool paused);
    static void SendFocus(SceneImpl& scene, bool focused);
    static void SendQuit(SceneImpl& scene);

    static SceneImpl& ImplOf(const platform::SceneObject& object);

private:
    static void SetHierarchyFlags(platform::SceneObject& object, bool parentActive);
    static void Deliver(platform::SceneObject& object);
    static void Enable(SceneImpl& scene, platform::Component& c);
    static void Disable(SceneImpl& scene, platform::Component& c);
    static void MarkSubtreeDestroyed(platform::SceneObject& object);
    template <class Hook>
    static void ForEachEnabled(SceneImpl& scene, Hook hook);
};

}  // namespace engine
