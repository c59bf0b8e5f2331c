#pragma once

#include <SDL.h>

#include <memory>
#include <optional>

#include "platform/host/Vector3.h"

namespace sdl2 {

// The device's own accelerometer, when SDL finds one (a phone, a tablet, a laptop with a motion
// sensor): opened once at start, since SDL 2 reports no sensor coming or going later. In a browser,
// where SDL sees no sensor, the page reports the phone's motion instead.
class Accelerometer {
public:
    // Opens the first accelerometer SDL lists; needs SDL's sensor subsystem.
    void OpenFirst();

    // Its reading in the game's units and axes, or none without one.
    std::optional<platform::Vector3> acceleration() const;

    // A reading in the game's units and axes from a sensor SDL does not know: a web page's
    // device motion. From the first one on, the device counts as having an accelerometer.
    void Report(platform::Vector3 reading) { reported_ = reading; }

    // SDL gives m/s^2 of the force holding the device up (+9.8 on y for a phone upright); the
    // game reads gravity in g (-1 on y upright). The axes are the same: x right, y up, z out of
    // the screen.
    static platform::Vector3 ToGame(const float (&metresPerSecondSquared)[3]);

private:
    struct Close {
        void operator()(SDL_Sensor* s) const { SDL_SensorClose(s); }
    };
    std::unique_ptr<SDL_Sensor, Close> sensor_;
    std::optional<platform::Vector3> reported_;
};

}  // namespace sdl2
