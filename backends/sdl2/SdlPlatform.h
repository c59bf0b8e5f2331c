#pragma once

#include <functional>

#include "backends/box2d/Box2DPhysics.h"
#include "backends/sdl2/Accelerometer.h"
#include "backends/sdl2/AppPause.h"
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
    // `now` reads the seconds of a monotonic clock the frames are timed by.
    explicit SdlPlatform(platform::PreferenceStore& playerPreferences,
                         std::function<double()> now = RealTimeClock::SteadySeconds)
        : clock(std::move(now)),
          input(clock, view, controllers, accelerometer),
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

    // A frame of `engine`, which runs on this bundle and draws by `draw`, its render hook: the
    // game's own frame, or, while a full-screen ad covers it (`pause`), only the picture drawn
    // again over a game that stands still. The real time goes on under the ad, and with it the
    // phone in the player's hands: the tilt follows the keys there too, so that a phone let go
    // eases back upright and the game, once back, reads the phone the keys now hold.
    void Frame(engine::Engine& engine, const AppPause& pause,
               const std::function<void(platform::Scene&)>& draw);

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
