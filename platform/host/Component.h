#pragma once

#include <cstdint>

#include "platform/host/Object.h"
#include "platform/host/Ref.h"
#include "platform/host/Routine.h"

namespace engine {
class Lifecycle;
class RoutineScheduler;
class SceneObjectImpl;
}  // namespace engine

namespace platform {

class SceneObject;
class Transform;
class Scene;

// Base of every behaviour placed on a scene object. The engine calls the hooks below in the
// usual component-engine order:
//   Awake      once, when the object is first active in the hierarchy (a component on an object
//              that starts hidden is not created until the object is first shown);
//   OnEnable   after Awake and each time the object becomes active in the hierarchy;
//   Start      once, before the component's first Update, after everything created in the same
//              load has had Awake and OnEnable;
//   Update     every frame while active;
//   OnDisable  each time the object stops being active in the hierarchy;
//   OnDestroy  once, when a component that had Awake is destroyed;
//   OnApplicationPause / OnApplicationFocus / OnApplicationQuit  to every live active component.
class Component : public Object {
public:
    SceneObject& gameObject() const { return *object_; }
    Transform& transform() const;
    Scene& scene() const;
    bool isActiveAndEnabled() const;

    // Starts a timed sequence owned by this component. It runs at once up to its first wait. A
    // component that is not active in the hierarchy cannot start one: the routine is dropped.
    void StartCoroutine(Routine routine);
    void StopAllCoroutines();

    template <class T>
    T* GetComponent() const;

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class engine::Lifecycle;
    friend class engine::RoutineScheduler;
    friend class engine::SceneObjectImpl;

    SceneObject* object_ = nullptr;  // the owner; a component never outlives it
    bool awoken_ = false;
    bool started_ = false;
    bool enabledNow_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool startQueued_ = false;
    std::uint32_t routines_ = 0;     // timed sequences it owns that are still running
    std::uint32_t enabledSlot_ = 0;  // its index in the scene's walk while enabledNow_
    std::uint32_t startSlot_ = 0;    // its index in the queue of first-frame calls while startQueued_
};

}  // namespace platform
