/*
 * Runs the engine's frame, or redraws its scene alone while the pause covers it.
 */
#include "backends/sdl2/SdlPlatform.h"

namespace sdl2 {

void SdlPlatform::Frame(engine::Engine& engine, const AppPause& pause,
                        const std::function<void(platform::Scene&)>& draw) {
    if (!pause.covered()) {
        engine.Frame();
        return;
    }
    // Engine.Frame() is skipped here, so the hands are stepped directly.
    input.MoveHands(clock.NextFrameSeconds());
    draw(engine.scene());
}

}  // namespace sdl2
