#include "backends/web/DeviceMotion.h"

namespace web {

platform::Vector3 DeviceMotion::ToGame(Reading reading, int screenAngle, bool inverted) {
    // Only quarter turns exist for a screen; exact ones keep an upright phone's x at exactly 0.
    const int quarter = ((screenAngle % 360 + 360) % 360 + 45) / 90 % 4;
    float x = reading.x;
    float y = reading.y;
    switch (quarter) {
        case 1:  // the phone turned anticlockwise: its right edge is the screen's top
            x = -reading.y;
            y = reading.x;
            break;
        case 2:
            x = -reading.x;
            y = -reading.y;
            break;
        case 3:  // turned clockwise: its left edge is the screen's top
            x = reading.y;
            y = -reading.x;
            break;
        default:
            break;
    }
    // The force holding the device up points away from gravity, which the game reads.
    const float k = (inverted ? 1.0f : -1.0f) / kStandardGravity;
    return {x * k, y * k, reading.z * k};
}

}  // namespace web
