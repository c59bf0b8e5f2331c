/*
 * Stores an object's active flag and component records, then has Lifecycle act on the new state.
 */
#include "engine/SceneObjectImpl.h"

#include "engine/Lifecycle.h"

namespace engine {

SceneObjectImpl::SceneObjectImpl(platform::Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

void SceneObjectImpl::SetActive(bool active) {
    if (activeSelf_ == active || destroyed()) return;
    activeSelf_ = active;
    Lifecycle::Refresh(*this);
}

void SceneObjectImpl::Attach(std::shared_ptr<platform::Component> component) {
    // Allocated separately, so the record's address survives growth of components_.
    components_.push_back(std::make_unique<ComponentRecord>(std::move(component), *this));
    Lifecycle::Sync(*components_.back());
}

}  // namespace engine
