#pragma once

#include "backends/box2d/Box2DPhysics.h"
#include "backends/sdl2/Accelerometer.h"
#include "backends/sdl2/GameControllers.h"
#include "backends/sdl2/Letterbox.h"
#include "backends/sdl2/RealTimeClock.h"
#include "backends/sdl2/SdlAudio.h"
#include "backends/sdl2/SdlDevice.h"
#include "backends/sdl2/SdlInput.h"
#include "backends/sdl2/WindowShake.h"
#include "engine/Backends.h"
#include "engine/ResourceRegistry.h"
#include "platform/Preferences.h"
#include "services/ServiceStandIns.h"

namespace sdl2 {

// Every service of the desktop game in one bundle: the real-time clock, the mouse, fingers, keys
// and motion sensors, the desktop as the phone, the Box2D world and the local stand-ins of the
// remote services, on the player's preferences, which whoever makes the bundle keeps, and sound
// on SDL_mixer once `audio` is opened. Declare it before the engine that runs on it, so it
// outlives the engine; the window keeps `view` current.
struct SdlPlatform {
    explicit SdlPlatform(platform::PreferenceStore& playerPreferences)
        : input(clock, view, controllers, accelerometer),
          preferences(playerPreferences),
          device(controllers, shake),
          services(device) {}
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Hands the event to the parts that listen: controllers come and go, the player's hands.
    void HandleEvent(const SDL_Event& event) {
        controllers.HandleEvent(event);
        input.HandleEvent(event);
    }

    engine::Backends backends() {
        return services.BackendsWith(clock, input, preferences, audio, device, physics, resources);
    }

    RealTimeClock clock;
    Letterbox view;
    GameControllers controllers;
    Accelerometer accelerometer;
    SdlInput input;
    platform::PreferenceStore& preferences;
    SdlAudio audio;
    WindowShake shake;  // the vibration where no controller rumbles; the window draws it
    SdlDevice device;
    box2d::Box2DPhysics physics;
    engine::ResourceRegistry resources;
    services::ServiceStandIns services;
};

}  // namespace sdl2
