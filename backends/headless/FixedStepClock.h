#pragma once

#include <cstdint>

#include "engine/FrameClock.h"

namespace headless {

// Every frame lasts exactly 1/rate seconds: runs repeat bit for bit and tests never wait.
class FixedStepClock final : public engine::FrameClock {
public:
    explicit FixedStepClock(double framesPerSecond = 60.0) { SetRate(framesPerSecond); }

    void SetRate(double framesPerSecond) {
        step_ = framesPerSecond > 0.0 ? 1.0 / framesPerSecond : 1.0 / 60.0;
    }
    double step() const { return step_; }
    double NextFrameSeconds() override {
        elapsed_ += step_;
        return step_;
    }
    // Real seconds handed out so far, for the device's wall clock.
    double elapsed() const { return elapsed_; }

private:
    double step_ = 1.0 / 60.0;
    double elapsed_ = 0.0;
};

}  // namespace headless
