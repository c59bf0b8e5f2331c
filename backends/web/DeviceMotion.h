#pragma once

#include "platform/host/Vector3.h"

namespace web {

// The phone's accelerometer as a browser reports it: devicemotion's accelerationIncludingGravity,
// in m/s^2 along the device's own axes (x to the right of the device held in its natural
// orientation, y to its top, z out of its screen; +9.8 on y when it stands upright). The game reads
// gravity in g along the axes of the screen as the player sees it (-1 on y upright), so a phone
// whose page turned to landscape still tilts the cup the way the player looks at it.
class DeviceMotion {
public:
    // Standard gravity, in m/s^2: one g.
    static constexpr float kStandardGravity = 9.80665f;

    struct Reading {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
    };

    // `screenAngle` is the screen orientation's angle in degrees (screen.orientation.angle, or
    // window.orientation): 90 when the phone is turned anticlockwise onto its side and the page
    // turned with it, 270 (or -90) clockwise. `inverted` is for WebKit on iOS, which reports the opposite
    // sign on every axis.
    static platform::Vector3 ToGame(Reading reading, int screenAngle, bool inverted);
};

}  // namespace web
