#include "platform/host/SceneObject.h"

#include "engine/Lifecycle.h"

namespace platform {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
    // Children are owned by the scene, not by their parent; the scene frees a whole subtree at
    // once, so nothing is left pointing at this transform.
    for (Transform* child : transform_.children_) {
        child->parent_ = nullptr;
        child->MarkStale(Transform::kStaleAll, Transform::kStaleAll);
    }
    transform_.DetachFromParent();
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed()) return;
    activeSelf_ = active;
    engine::Lifecycle::Refresh(*this);
}

void SceneObject::Attach(std::shared_ptr<Component> component) {
    component->object_ = this;
    components_.push_back(component);
    engine::Lifecycle::Sync(*component);
}

}  // namespace platform
