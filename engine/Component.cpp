#include "platform/host/Component.h"

#include "engine/Lifecycle.h"
#include "engine/SceneImpl.h"
#include "platform/host/Scene.h"
#include "platform/host/SceneObject.h"

namespace platform {

Transform& Component::transform() const {
    return object_->transform();
}

Scene& Component::scene() const {
    return object_->scene();
}

bool Component::isActiveAndEnabled() const {
    return !destroyed() && enabledNow_ && object_->activeInHierarchy();
}

void Component::StartCoroutine(Routine routine) {
    // A component whose object is inactive cannot run a sequence: the frame is dropped with
    // `routine`. Awake may start one, as the object is active by then.
    if (destroyed() || !object_->activeInHierarchy()) return;
    engine::SceneImpl& scene = engine::Lifecycle::ImplOf(*object_);
    const engine::HookScope scope(scene);
    scene.routines.Start(*this, std::move(routine), scene.time);
}

void Component::StopAllCoroutines() {
    engine::Lifecycle::ImplOf(*object_).routines.StopAll(*this);
}

}  // namespace platform
