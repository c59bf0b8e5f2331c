#include "platform/host/Component.h"

#include "engine/ComponentRecord.h"
#include "engine/Lifecycle.h"
#include "engine/SceneImpl.h"
#include "engine/SceneObjectImpl.h"
#include "platform/host/Scene.h"

namespace platform {

SceneObject& Component::gameObject() const {
    return *record_->object;
}

Transform& Component::transform() const {
    return record_->object->transform();
}

Scene& Component::scene() const {
    return record_->object->scene();
}

bool Component::isActiveAndEnabled() const {
    return !destroyed() && record_->enabledNow && record_->object->activeInHierarchy();
}

void Component::StartCoroutine(Routine routine) {
    // A component whose object is inactive cannot run a sequence: the frame is dropped with
    // `routine`. Awake may start one, as the object is active by then.
    if (destroyed() || !record_->object->activeInHierarchy()) return;
    engine::SceneImpl& scene = engine::Lifecycle::ImplOf(*record_->object);
    const engine::HookScope scope(scene);
    scene.routines.Start(*record_, std::move(routine), scene.now);
}

void Component::StopAllCoroutines() {
    engine::Lifecycle::ImplOf(*record_->object).routines.StopAll(*record_);
}

}  // namespace platform
