/*
 * Requests collect between frames, and Poll turns them into the state the getters report until the
 * next Poll.
 */
#include "backends/headless/ScriptedInput.h"

namespace headless {

void ScriptedInput::PointerDown(platform::Vector2 position) {
    position_ = position;
    wantHeld_ = true;
    pressRequested_ = true;
}

void ScriptedInput::PointerUp() {
    // A release without a press gives no "up" edge.
    if (!wantHeld_ && !pressRequested_) return;
    wantHeld_ = false;
    releaseRequested_ = true;
}

void ScriptedInput::Poll() {
    down_ = pressRequested_;
    up_ = releaseRequested_;
    held_ = wantHeld_;
    pressRequested_ = false;
    releaseRequested_ = false;
}

}  // namespace headless
