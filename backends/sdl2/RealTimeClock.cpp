/*
 * Measures the seconds between frames, held between zero and kLongestFrame; the first call has no
 * earlier time to compare and gives kFirstFrame.
 */
#include "backends/sdl2/RealTimeClock.h"

#include <algorithm>
#include <chrono>

namespace sdl2 {

double RealTimeClock::SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double RealTimeClock::NextFrameSeconds() {
    const double now = now_();
    last_ = started_ ? std::clamp(now - previous_, 0.0, kLongestFrame) : kFirstFrame;
    previous_ = now;
    started_ = true;
    return last_;
}

}  // namespace sdl2
