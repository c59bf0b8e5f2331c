#include "app/overlay/OverlayFingers.h"

#include <algorithm>

namespace overlay {

namespace {

bool Erase(std::vector<SDL_FingerID>& fingers, SDL_FingerID finger) {
    const auto at = std::find(fingers.begin(), fingers.end(), finger);
    if (at == fingers.end()) return false;
    fingers.erase(at);
    return true;
}

}  // namespace

OverlayFingers::Landing OverlayFingers::Land(SDL_FingerID finger, int landingWithIt, bool onOverlay) {
    // A finger SDL lost the lifting of lands again as a new one.
    Lift(finger);
    down_.push_back(finger);
    Landing landing = Landing::Game;
    if (tapping_) {
        landing = Landing::Overlay;
    } else if (static_cast<int>(down_.size()) + landingWithIt >= kTapFingers) {
        // The fingers that landed before, in earlier moments, are the game's already: they stay
        // its own until they lift.
        tapping_ = true;
        landing = Landing::Toggle;
    } else if (onOverlay) {
        landing = Landing::Overlay;
    }
    if (landing != Landing::Game) overlays_.push_back(finger);
    return landing;
}

bool OverlayFingers::Owns(SDL_FingerID finger) const {
    return std::find(overlays_.begin(), overlays_.end(), finger) != overlays_.end();
}

bool OverlayFingers::Lift(SDL_FingerID finger) {
    Erase(down_, finger);
    if (down_.empty()) tapping_ = false;
    return Erase(overlays_, finger);
}

}  // namespace overlay
