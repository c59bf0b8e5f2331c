#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/host/Component.h"
#include "platform/host/Object.h"
#include "platform/host/Ref.h"
#include "platform/host/Transform.h"

namespace platform {

class Scene;

// A node of the scene: name, tag, own active flag, one transform, components. Made by
// Scene::CreateObject or Scene::Instantiate and owned by the scene; reach it through Ref.
class SceneObject final : public Object {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Shows or hides the object and its subtree; components are created, enabled and disabled
    // as the subtree's activation changes.
    void SetActive(bool active);

    // Survives loading another scene. The game loads one scene only; the flag is kept so that a
    // second scene load has something to honour.
    void DontDestroyOnLoad() { dontDestroyOnLoad_ = true; }
    bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }

    template <class T, class... Args>
    requires std::is_base_of_v<Component, T> T& AddComponent(Args&&... args) {
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T& result = *component;
        Attach(std::move(component));
        return result;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get())) return p;
        return nullptr;
    }

    // First component of type T on this object or its descendants, depth first.
    template <class T>
    T* GetComponentInChildren() const {
        if (T* own = GetComponent<T>()) return own;
        for (std::size_t i = 0; i < transform_->childCount(); ++i)
            if (T* p = transform_->GetChild(i).gameObject().GetComponentInChildren<T>()) return p;
        return nullptr;
    }

    std::size_t componentCount() const { return components_.size(); }
    Component& GetComponentAt(std::size_t index) const { return *components_[index]; }

    Ref<SceneObject> ref() { return RefTo(*this); }

private:
    friend class engine::Lifecycle;
    void Attach(std::shared_ptr<Component> component);

    Scene* scene_;          // the scene owns every object, so it outlives them
    std::size_t slot_ = 0;  // its index in the scene's list of objects
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set by the engine once the object is live in the scene
    bool dontDestroyOnLoad_ = false;
    std::vector<std::shared_ptr<Component>> components_;
    // Made by the engine with the object; declared last so that it leaves the hierarchy before
    // the components go.
    std::unique_ptr<Transform> transform_;
};

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

}  // namespace platform
