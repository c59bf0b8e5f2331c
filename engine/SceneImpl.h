#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Backends.h"
#include "engine/RoutineScheduler.h"
#include "engine/TweenRunner.h"
#include "platform/Log.h"
#include "platform/host/Camera.h"
#include "platform/host/Random.h"
#include "platform/host/Ref.h"
#include "platform/host/SceneObject.h"
#include "platform/host/Time.h"

namespace engine {

// Everything a scene owns. Only the engine's own code sees this; the game sees platform::Scene.
class SceneImpl {
public:
    SceneImpl(const Backends& backends, std::uint64_t seed, std::uint64_t serialNumber)
        : services(backends), random(seed), serial(serialNumber) {}

    // Objects in creation order. The scene holds the only owning pointers.
    Backends services;
    std::vector<std::shared_ptr<platform::SceneObject>> objects;
    // Components whose OnEnable has been delivered, in that order: the per-frame walk.
    std::vector<platform::Component*> enabled;
    std::vector<platform::Component*> pendingStart;
    std::vector<platform::Ref<platform::SceneObject>> destroyQueue;
    RoutineScheduler routines;
    TweenRunner tweens;
    platform::Time time;
    platform::Random random;
    platform::Log log;
    mutable platform::Ref<platform::Camera> mainCamera;
    std::uint64_t serial;

    // While positive, components are not created or enabled: a load or an instantiation is
    // still assembling objects, whose Awake may rely on references set after AddComponent.
    int deferLifecycle = 0;
    // While positive, the per-frame walk is iterating `enabled`: removals leave a hole.
    int walking = 0;
};

}  // namespace engine
