/*
 * Builds an object with its own transform and tells Lifecycle about changes, after the new state
 * is stored, so that Refresh and Sync see it.
 */
#include "platform/host/SceneObject.h"

#include "engine/Lifecycle.h"
#include "engine/SceneTransform.h"

namespace platform {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(std::make_unique<engine::SceneTransform>(*this)) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    // Repeating the current value triggers no refresh.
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
