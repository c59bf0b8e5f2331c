#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ComponentRecord.h"
#include "engine/SceneTransform.h"
#include "platform/host/Component.h"
#include "platform/host/SceneObject.h"

namespace engine {

class Lifecycle;

// The engine's scene object: its flags, its components and its transform. Every
// platform::SceneObject in a scene is one of these; the scene owns them all.
class SceneObjectImpl final : public platform::SceneObject {
public:
    SceneObjectImpl(platform::Scene& scene, std::string name);

    // The engine's object behind one of its scene's objects.
    static SceneObjectImpl& Of(platform::SceneObject& o) { return static_cast<SceneObjectImpl&>(o); }

    const std::string& name() const override { return name_; }
    void SetName(std::string name) override { name_ = std::move(name); }
    const std::string& tag() const override { return tag_; }
    void SetTag(std::string tag) override { tag_ = std::move(tag); }

    bool activeSelf() const override { return activeSelf_; }
    bool activeInHierarchy() const override { return activeInHierarchy_; }
    void SetActive(bool active) override;

    void DontDestroyOnLoad() override { dontDestroyOnLoad_ = true; }
    bool dontDestroyOnLoad() const override { return dontDestroyOnLoad_; }

    SceneTransform& transform() override { return transform_; }
    const SceneTransform& transform() const override { return transform_; }
    platform::Scene& scene() const override { return *scene_; }

    std::size_t componentCount() const override { return components_.size(); }
    platform::Component& GetComponentAt(std::size_t index) const override {
        return *components_[index]->component;
    }

private:
    friend class Lifecycle;
    void Attach(std::shared_ptr<platform::Component> component) override;

    platform::Scene* scene_;  // the scene owns every object, so it outlives them
    std::size_t slot_ = 0;    // its index in the scene's list of objects
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set by the engine once the object is live in the scene
    bool dontDestroyOnLoad_ = false;
    // Each record owns its component; the records stay put in memory, as components point at theirs.
    std::vector<std::unique_ptr<ComponentRecord>> components_;
    // Declared last, so that it leaves the hierarchy before the components go.
    SceneTransform transform_;
};

}  // namespace engine
