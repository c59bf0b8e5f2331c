#pragma once

#include <type_traits>
#include <typeinfo>

#include "platform/host/Object.h"
#include "platform/host/Ref.h"
#include "platform/host/Routine.h"

namespace engine {
class Lifecycle;
struct ComponentRecord;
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
    SceneObject& gameObject() const;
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
    friend class engine::Lifecycle;  // calls the hooks
    friend struct engine::ComponentRecord;

    // The engine's bookkeeping for this component, set when it is attached to its object; the
    // record owns the component, so it is there for as long as the component is.
    engine::ComponentRecord* record_ = nullptr;
};

// `c` as a T, or none. A final T is known by the component's exact type, which costs a fraction of
// dynamic_cast's walk over the class tree: the renderer asks every object of the scene for its
// parts each frame.
template <class T>
T* ComponentAs(Component& c) {
    if constexpr (std::is_final_v<T>)
        return typeid(c) == typeid(T) ? static_cast<T*>(&c) : nullptr;
    else
        return dynamic_cast<T*>(&c);
}

}  // namespace platform
