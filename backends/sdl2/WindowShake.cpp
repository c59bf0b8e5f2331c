#include "backends/sdl2/WindowShake.h"

#include <cmath>
#include <numbers>

namespace sdl2 {

WindowShake::Offset WindowShake::At(double now) const {
    const double t = now - start_;
    if (t < 0.0 || t >= kSeconds) return {};
    const double fade = (1.0 - t / kSeconds) * (1.0 - t / kSeconds);
    const double w = 2.0 * std::numbers::pi * t;
    // Mostly sideways, as a buzzing phone moves in the hand, with a little up and down.
    return {static_cast<float>(kAmplitude * fade * std::sin(w * 23.0)),
            static_cast<float>(0.4 * kAmplitude * fade * std::sin(w * 17.0))};
}

}  // namespace sdl2
