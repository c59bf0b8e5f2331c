#pragma once

#include <memory>

namespace platform {
class SceneObject;
}  // namespace platform

namespace engine {

struct ComponentRecord;
class SceneImpl;
class SceneObjectImpl;

// The component lifecycle: the one place that calls the hooks of platform::Component, so that
// their order is fixed and tested.
class Lifecycle {
public:
    // Takes a new object into the scene's list, which owns it.
    static void Adopt(SceneImpl& scene, std::shared_ptr<SceneObjectImpl> object);
    // Recomputes active-in-hierarchy below `object` from its parent and delivers Awake,
    // OnEnable and OnDisable where a component's state no longer matches its object's.
    static void Refresh(SceneObjectImpl& object);
    // Delivers the hooks for one component after it was attached.
    static void Sync(ComponentRecord& component);
    // Tears `object` and its subtree down now: OnDisable, OnDestroy, sequences stopped,
    // handles dead. The memory goes once no hook is on the stack (HookScope).
    static void Destroy(SceneObjectImpl& object);
    // Frees the destroyed objects; called by the outermost HookScope, so nothing runs on them.
    static void ReleaseDestroyed(SceneImpl& scene);
    // Closes the holes in the lists of objects and of enabled components once they are half
    // empty, unless a walk or a batch holds them in place.
    static void CloseHoles(SceneImpl& scene);

    static void RunPendingStarts(SceneImpl& scene);
    static void RunUpdates(SceneImpl& scene);
    static void SendPause(SceneImpl& scene, bool paused);
    static void SendFocus(SceneImpl& scene, bool focused);
    static void SendQuit(SceneImpl& scene);

    static SceneImpl& ImplOf(const platform::SceneObject& object);

private:
    static void SetHierarchyFlags(SceneObjectImpl& object, bool parentActive);
    static void Deliver(SceneObjectImpl& object);
    static void Enable(SceneImpl& scene, ComponentRecord& c);
    static void Disable(SceneImpl& scene, ComponentRecord& c);
    static void Unlist(SceneImpl& scene, ComponentRecord& c);
    static void TearDownComponent(SceneImpl& scene, ComponentRecord& c);
    static void CloseEnabledHoles(SceneImpl& scene);
    static void CloseObjectSlots(SceneImpl& scene);
    static void MarkSubtreeDestroyed(SceneImpl& scene, SceneObjectImpl& object);
    template <class Hook>
    static void ForEachEnabled(SceneImpl& scene, Hook hook);
};

}  // namespace engine
