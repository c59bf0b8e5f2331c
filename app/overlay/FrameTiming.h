#pragma once

#include <array>
#include <cstddef>
#include <limits>

namespace overlay {

// How the game's frames went on the clock of the loop that runs them: when each began and how
// long its own work took (the events, the game's step, the drawing), apart from the time the
// loop then waits for the display's next refresh. The newest kFrames are kept in a fixed ring,
// so that recording a frame allocates nothing.
class FrameTiming {
public:
    // Ten seconds at 60 frames a second; a minute of a struggling phone's.
    static constexpr std::size_t kFrames = 600;

    struct Summary {
        std::size_t frames = 0;
        // The frames' work, in milliseconds: its median and its 95th percentile.
        double medianMs = 0.0;
        double p95Ms = 0.0;
        // From the first of the frames to begin to the last; 0 with fewer than two.
        double framesPerSecond = 0.0;
    };

    // A frame that began at `beganMs` and had done its work at `endedMs`, in milliseconds on
    // one steady clock.
    void Record(double beganMs, double endedMs);
    // Forgets the frames so far, so that a measurement starts afresh.
    void Clear();
    // The frames kept that began at most `spanMs` before the newest one did.
    Summary Summarise(double spanMs = std::numeric_limits<double>::infinity()) const;

private:
    struct Frame {
        double beganMs = 0.0;
        double workMs = 0.0;
    };

    std::array<Frame, kFrames> frames_{};
    std::size_t next_ = 0;
    std::size_t kept_ = 0;
};

}  // namespace overlay
