#pragma once

#include "backends/box2d/Box2DPhysics.h"
#include "backends/headless/FixedStepClock.h"
#include "backends/headless/HeadlessDevice.h"
#include "backends/headless/MemoryPreferenceStore.h"
#include "backends/headless/RecordingAudio.h"
#include "backends/headless/ScriptedInput.h"
#include "engine/Backends.h"
#include "engine/ResourceRegistry.h"
#include "services/ServiceStandIns.h"

namespace headless {

// Every headless service in one bundle, with the local stand-ins of the remote services that every
// backend bundle uses. Declare it before the engine that runs on it, so it outlives the engine.
struct HeadlessPlatform {
    explicit HeadlessPlatform(double framesPerSecond = 60.0)
        : clock(framesPerSecond), device(clock), services(device) {
        audio.ExposeParameter("Music");
        audio.ExposeParameter("Sound");
    }
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    engine::Backends backends() {
        return services.BackendsWith(clock, input, preferences, audio, device, physics, resources);
    }

    FixedStepClock clock;
    ScriptedInput input;
    MemoryPreferenceStore preferences;
    RecordingAudio audio;
    HeadlessDevice device;
    box2d::Box2DPhysics physics;
    engine::ResourceRegistry resources;
    services::ServiceStandIns services;
};

}  // namespace headless
