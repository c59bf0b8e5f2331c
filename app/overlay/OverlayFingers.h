#pragma once

#include <SDL.h>

#include <vector>

namespace overlay {

// Which fingers on a touch screen are the developer overlay's, each from the moment it lands
// until it lifts: the three of a three-finger tap, which shows and hides the overlay, and those
// that land on the overlay's window while it is shown. Every other finger is the game's, so the
// overlay never takes a tap it was not aimed at, and a finger's lifting goes where its landing
// went.
class OverlayFingers {
public:
    static constexpr int kTapFingers = 3;

    enum class Landing { Game, Overlay, Toggle };

    // A finger landing. `landingWithIt` counts the fingers landing in the same moment right
    // behind it (those already queued), so that the tap is known at its first finger and none of
    // its fingers reaches the game; `onOverlay` says whether it lands on the overlay's window.
    // Toggle: the landing makes three fingers down at once, and the finger is the overlay's.
    Landing Land(SDL_FingerID finger, int landingWithIt, bool onOverlay);
    // Whether the finger's moves are the overlay's.
    bool Owns(SDL_FingerID finger) const;
    // A finger lifting: whether it was the overlay's. Either way it is off the screen now.
    bool Lift(SDL_FingerID finger);

private:
    std::vector<SDL_FingerID> down_;      // every finger on the screen
    std::vector<SDL_FingerID> overlays_;  // those of them that are the overlay's
    // A tap was seen since the screen was last free of fingers: more fingers are part of it.
    bool tapping_ = false;
};

}  // namespace overlay
