#pragma once

#include "backends/headless/FixedStepClock.h"
#include "backends/headless/HeadlessDevice.h"
#include "backends/headless/HeadlessPhysics.h"
#include "backends/headless/MemoryPreferenceStore.h"
#include "backends/headless/RecordingAudio.h"
#include "backends/headless/ScriptedInput.h"
#include "engine/Backends.h"
#include "engine/ResourceRegistry.h"

namespace headless {

// Every headless service in one bundle. Declare it before the engine that runs on it, so it
// outlives the engine.
struct HeadlessPlatform {
    explicit HeadlessPlatform(double framesPerSecond = 60.0) : clock(framesPerSecond), device(clock) {
        audio.ExposeParameter("Music");
        audio.ExposeParameter("Sound");
    }
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    engine::Backends backends() {
        return engine::Backends{clock, input, preferences, audio, device, physics, resources};
    }

    FixedStepClock clock;
    ScriptedInput input;
    MemoryPreferenceStore preferences;
    RecordingAudio audio;
    HeadlessDevice device;
    HeadlessPhysics physics;
    engine::ResourceRegistry resources;
};

}  // namespace headless
