#include "backends/sdl2/MouseShake.h"

#include <cmath>

namespace sdl2 {

void MouseShake::Begin(double seconds, float x) {
    *this = MouseShake{};
    lastX_ = x;
    lastTime_ = seconds;
}

bool MouseShake::Move(double seconds, float x) {
    if (x == lastX_) return false;
    const int direction = x > lastX_ ? 1 : -1;
    if (direction != direction_) {
        // The mouse turned round where it last stood: that ends one stroke and starts the next.
        backStroke_ = direction_ != 0 && std::abs(lastX_ - strokeStartX_) >= kStroke;
        backStrokeStart_ = strokeStart_;
        direction_ = direction;
        strokeStartX_ = lastX_;
        strokeStart_ = lastTime_;
    }
    lastX_ = x;
    lastTime_ = seconds;
    if (!backStroke_ || std::abs(x - strokeStartX_) < kStroke || seconds - backStrokeStart_ > kWithin)
        return false;
    Begin(seconds, x);
    return true;
}

}  // namespace sdl2
