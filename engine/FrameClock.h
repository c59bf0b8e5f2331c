#pragma once

namespace engine {

// Where the engine gets the length of each frame from: a fixed step in the headless backend,
// the wall clock in the desktop one.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    // Real seconds since the previous frame (for the first frame: the frame's nominal length).
    virtual double NextFrameSeconds() = 0;
};

}  // namespace engine
