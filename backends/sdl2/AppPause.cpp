/*
 * Works out the pause from both flags and tells the engine only when the combined result flips.
 */
#include "backends/sdl2/AppPause.h"

namespace sdl2 {

void AppPause::Change(bool& reason, bool now) {
    const bool was = paused();
    reason = now;
    if (paused() == was) return;
    if (!paused() && beforeResume_) beforeResume_();
    engine_.Pause(paused());
}

}  // namespace sdl2
