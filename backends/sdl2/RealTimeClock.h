#pragma once

#include <functional>

#include "engine/FrameClock.h"

namespace sdl2 {

// Frames as long as they really took, by a monotonic clock, paced by the display's refresh (the
// window presents with vsync). A frame longer than kLongestFrame counts as kLongestFrame: after a
// stall (a window dragged, a breakpoint) the physics takes one ordinary step instead of a launch.
// The engine applies the time scale and its own limit to what this returns.
class RealTimeClock final : public engine::FrameClock {
public:
    static constexpr double kLongestFrame = 0.1;
    static constexpr double kFirstFrame = 1.0 / 60.0;

    // `now` reads seconds of a monotonic clock; by default the standard steady clock's.
    explicit RealTimeClock(std::function<double()> now = SteadySeconds) : now_(std::move(now)) {}
    static double SteadySeconds();

    double NextFrameSeconds() override;
    // Forgets when the last frame began, so the time the game spent stopped (the window
    // minimised) is not one frame's time: the next frame counts as a first frame.
    void Restart() { started_ = false; }
    double lastFrameSeconds() const { return last_; }

private:
    std::function<double()> now_;
    double previous_ = 0.0;
    double last_ = kFirstFrame;
    bool started_ = false;
};

}  // namespace sdl2
