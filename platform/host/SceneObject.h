#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/host/Component.h"
#include "platform/host/Object.h"
#include "platform/host/Ref.h"
#include "platform/host/Transform.h"

namespace platform {

class Scene;

// A node of the scene: name, tag, own active flag, one transform, components. Made by
// Scene::CreateObject or Scene::Instantiate and owned by the scene; reach it through Ref.
class SceneObject : public Object {
public:
    virtual const std::string& name() const = 0;
    virtual void SetName(std::string name) = 0;
    virtual const std::string& tag() const = 0;
    virtual void SetTag(std::string tag) = 0;

    virtual bool activeSelf() const = 0;
    virtual bool activeInHierarchy() const = 0;
    // Shows or hides the object and its subtree; components are created, enabled and disabled
    // as the subtree's activation changes.
    virtual void SetActive(bool active) = 0;

    // Survives loading another scene. The game loads one scene only; the flag is kept so that a
    // second scene load has something to honour.
    virtual void DontDestroyOnLoad() = 0;
    virtual bool dontDestroyOnLoad() const = 0;

    virtual Transform& transform() = 0;
    virtual const Transform& transform() const = 0;
    virtual Scene& scene() const = 0;

    template <class T, class... Args>
    requires std::is_base_of_v<Component, T> T& AddComponent(Args&&... args) {
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T& result = *component;
        Attach(std::move(component));
        return result;
    }

    template <class T>
    T* GetComponent() const {
        for (std::size_t i = 0; i < componentCount(); ++i)
            if (auto* p = ComponentAs<T>(GetComponentAt(i))) return p;
        return nullptr;
    }

    // First component of type T on this object or its descendants, depth first.
    template <class T>
    T* GetComponentInChildren() const {
        if (T* own = GetComponent<T>()) return own;
        const Transform& t = transform();
        for (std::size_t i = 0; i < t.childCount(); ++i)
            if (T* p = t.GetChild(i).gameObject().GetComponentInChildren<T>()) return p;
        return nullptr;
    }

    // The components in the order they were added.
    virtual std::size_t componentCount() const = 0;
    virtual Component& GetComponentAt(std::size_t index) const = 0;

    Ref<SceneObject> ref() { return RefTo(*this); }

protected:
    SceneObject() = default;

    // Takes ownership of a new component and delivers the hooks its object's state calls for.
    virtual void Attach(std::shared_ptr<Component> component) = 0;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject().GetComponent<T>();
}

}  // namespace platform
