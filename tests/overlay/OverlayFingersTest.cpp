#include <gtest/gtest.h>

#include "app/overlay/OverlayFingers.h"

namespace {

using Landing = overlay::OverlayFingers::Landing;

// Three fingers landing in one moment: the first already knows of the two behind it, so the
// tap toggles there and none of the three is the game's, down to their lifting.
TEST(OverlayFingersTest, ThreeFingersLandingTogetherAreAllTheOverlays) {
    overlay::OverlayFingers fingers;
    EXPECT_EQ(fingers.Land(1, 2, false), Landing::Toggle);
    EXPECT_EQ(fingers.Land(2, 1, false), Landing::Overlay);
    EXPECT_EQ(fingers.Land(3, 0, false), Landing::Overlay);
    EXPECT_TRUE(fingers.Owns(1));
    // A fourth finger during the tap is the tap's too, and toggles nothing more.
    EXPECT_EQ(fingers.Land(4, 0, false), Landing::Overlay);
    for (SDL_FingerID f : {3, 1, 4, 2}) EXPECT_TRUE(fingers.Lift(f));
    // Once the screen is free, the next finger is the game's again.
    EXPECT_EQ(fingers.Land(5, 0, false), Landing::Game);
    EXPECT_FALSE(fingers.Lift(5));
}

// Fingers that land one after another make a tap when the third is down; those the game got
// before stay the game's until they lift.
TEST(OverlayFingersTest, ATapAcrossMomentsLeavesTheGameItsEarlierFingers) {
    overlay::OverlayFingers fingers;
    EXPECT_EQ(fingers.Land(1, 0, false), Landing::Game);
    EXPECT_EQ(fingers.Land(2, 0, false), Landing::Game);
    EXPECT_EQ(fingers.Land(3, 0, false), Landing::Toggle);
    EXPECT_FALSE(fingers.Owns(1));
    EXPECT_FALSE(fingers.Lift(1));
    EXPECT_FALSE(fingers.Lift(2));
    // The tap lasts while any of its fingers is down: landing again makes no second toggle.
    EXPECT_EQ(fingers.Land(1, 0, false), Landing::Overlay);
    EXPECT_TRUE(fingers.Lift(3));
    EXPECT_TRUE(fingers.Lift(1));
    // Two fingers alone, however often, are never a tap.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(fingers.Land(7, 0, false), Landing::Game);
        EXPECT_EQ(fingers.Land(8, 0, false), Landing::Game);
        fingers.Lift(7);
        fingers.Lift(8);
    }
}

// A finger landing on the overlay's window is the overlay's until it lifts, moves and all; one
// beside it is the game's.
TEST(OverlayFingersTest, AFingerOnTheOverlayIsItsOwnUntilItLifts) {
    overlay::OverlayFingers fingers;
    EXPECT_EQ(fingers.Land(1, 0, true), Landing::Overlay);
    EXPECT_TRUE(fingers.Owns(1));
    EXPECT_EQ(fingers.Land(2, 0, false), Landing::Game);
    EXPECT_FALSE(fingers.Owns(2));
    EXPECT_TRUE(fingers.Lift(1));
    EXPECT_FALSE(fingers.Owns(1));
    EXPECT_FALSE(fingers.Lift(2));
    // A lifting SDL never reported: the finger landing again counts once.
    EXPECT_EQ(fingers.Land(3, 0, false), Landing::Game);
    EXPECT_EQ(fingers.Land(3, 0, false), Landing::Game);
    EXPECT_EQ(fingers.Land(4, 0, false), Landing::Game);
}

}  // namespace
