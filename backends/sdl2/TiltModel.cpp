#include "backends/sdl2/TiltModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sdl2 {

namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

// Moves `value` toward `goal` by at most `step`, never past it.
float Toward(float value, float goal, float step) {
    if (value < goal) return std::min(goal, value + step);
    return std::max(goal, value - step);
}

}  // namespace

void TiltModel::Turn(float degrees) {
    rollTarget_ = std::clamp(rollTarget_ + degrees, -kMaxRoll, kMaxRoll);
}

void TiltModel::Step(double seconds) {
    const float step = kTurnRate * static_cast<float>(seconds);
    const bool turning = keys_.left != keys_.right;
    const bool tipping = keys_.tipAway != keys_.tipToward;
    if (turning) Turn(keys_.right ? step : -step);
    if (tipping)
        pitchTarget_ = std::clamp(pitchTarget_ + (keys_.tipAway ? step : -step), -kMaxPitch, kMaxPitch);
    // Each axis lets go on its own: a phone held turned can be tipped back and forth meanwhile.
    if (!keys_.hold && !turning && !grabbed_) rollTarget_ = Toward(rollTarget_, 0.0f, step);
    if (!keys_.hold && !tipping) pitchTarget_ = Toward(pitchTarget_, 0.0f, step);
    roll_ = Follow(roll_, rollTarget_, seconds);
    pitch_ = Follow(pitch_, pitchTarget_, seconds);
    shakeElapsed_ = std::min(kShakeSeconds, shakeElapsed_ + static_cast<float>(seconds));
}

float TiltModel::Follow(float pose, float target, double seconds) const {
    const auto k = static_cast<float>(1.0 - std::exp(-seconds / static_cast<double>(kFollowSeconds)));
    return pose + (target - pose) * k;
}

platform::Vector3 TiltModel::gravity() const {
    const float r = roll_ * kRadiansPerDegree;
    const float p = pitch_ * kRadiansPerDegree;
    return {std::cos(p) * std::sin(r), -std::cos(p) * std::cos(r), -std::sin(p)};
}

platform::Vector3 TiltModel::shakeSwing() const {
    if (shakeElapsed_ >= kShakeSeconds) return {};
    // A square wave: every reading of the burst is a full swing one way or the other, whatever
    // the frame rate, so the first frame after the key already departs far from the filtered value.
    const auto halfPeriods = static_cast<int>(shakeElapsed_ * 2.0f * kShakeHertz);
    return {halfPeriods % 2 == 0 ? kShakeG : -kShakeG, 0.0f, 0.0f};
}

float TiltModel::RollOf(platform::Vector3 reading) {
    return std::atan2(reading.x, -reading.y) / kRadiansPerDegree;
}

}  // namespace sdl2
