#pragma once

#include <functional>

#include "engine/Engine.h"

namespace sdl2 {

// The application's pause as a phone gives it to the game: paused while its window is minimised
// or a full-screen ad covers it, resumed once neither holds, each change heard once however the
// two overlap. Nothing of the game runs while it is paused.
class AppPause {
public:
    // `beforeResume` runs just before the game hears that it is back: the time it stood still
    // is no frame's time. The engine outlives this.
    AppPause(engine::Engine& engine, std::function<void()> beforeResume)
        : engine_(engine), beforeResume_(std::move(beforeResume)) {}

    void Minimised(bool minimised) { Change(minimised_, minimised); }
    void Covered(bool covered) { Change(covered_, covered); }
    bool paused() const { return minimised_ || covered_; }
    bool covered() const { return covered_; }

private:
    void Change(bool& reason, bool now);

    engine::Engine& engine_;
    std::function<void()> beforeResume_;
    bool minimised_ = false;
    bool covered_ = false;
};

}  // namespace sdl2
