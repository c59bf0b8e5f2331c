#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>

#include "backends/sdl2/Accelerometer.h"
#include "backends/sdl2/GameControllers.h"
#include "backends/sdl2/Letterbox.h"
#include "backends/sdl2/RealTimeClock.h"
#include "backends/sdl2/SdlInput.h"
#include "tests/support/FingerEvent.h"

namespace {

// SDL's events made by hand and played into the input: no display, no SDL started. The window
// is a HiDPI one (twice the pixels of its points), wider than the picture: bars of 230 points
// at each side.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override { view.Resize({1000, 960}, {2000, 1920}); }

    // One frame: the clock moves a 60th of a second and the engine polls.
    void Frame() {
        now += 1.0 / 60.0;
        clock.NextFrameSeconds();
        input.Poll();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Mouse(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        input.HandleEvent(e);
    }
    void Motion(int x, int y, int xrel, Uint32 timestamp) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = xrel;
        e.motion.timestamp = timestamp;
        input.HandleEvent(e);
    }
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        input.HandleEvent(FingerEvent(type, id, x, y));
    }
    void Key(Uint32 type, SDL_Scancode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = key;
        input.HandleEvent(e);
    }
    void ExpectPointer(bool down, bool held, bool up, platform::Vector2 at) {
        EXPECT_EQ(input.GetMouseButtonDown(0), down);
        EXPECT_EQ(input.GetMouseButton(0), held);
        EXPECT_EQ(input.GetMouseButtonUp(0), up);
        EXPECT_NEAR(input.mousePosition().x, at.x, 0.01f);
        EXPECT_NEAR(input.mousePosition().y, at.y, 0.01f);
    }

    double now = 0.0;
    sdl2::RealTimeClock clock{[this] { return now; }};
    sdl2::Letterbox view;
    sdl2::GameControllers controllers;
    sdl2::Accelerometer accelerometer;
    sdl2::SdlInput input{clock, view, controllers, accelerometer};
};

TEST_F(SdlInputTest, AClickIsThePointerInTheGamesPixels) {
    // 135 points into the picture is 270 logical pixels; half-way down is 960.
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 365, 480);
    Frame();
    ExpectPointer(true, true, false, {270.0f, 960.0f});
    Motion(430, 240, 65, 0);
    Frame();
    ExpectPointer(false, true, false, {400.0f, 1440.0f});
    // Up and down again before one frame: both edges in it, as a quick tap on a phone.
    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 430, 240);
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 430, 240);
    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 430, 240);
    Frame();
    ExpectPointer(true, false, true, {400.0f, 1440.0f});
}

TEST_F(SdlInputTest, APressBesideThePictureTouchesNothing) {
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 480);
    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 480);
    Frame();
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_FALSE(input.GetMouseButtonUp(0));
}

TEST_F(SdlInputTest, TheFirstFingerIsThePointerAndSdlsMouseCopyOfItIsNot) {
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 300, 900, SDL_TOUCH_MOUSEID);
    Finger(SDL_FINGERDOWN, 8, 0.3f, 0.9f);
    Frame();
    ExpectPointer(true, true, false, {540.0f, 1440.0f});
    Finger(SDL_FINGERUP, 8, 0.3f, 0.9f);
    Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
    Frame();
    ExpectPointer(false, true, false, {540.0f, 960.0f});
    Finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    Frame();
    ExpectPointer(false, false, true, {540.0f, 960.0f});
}

TEST_F(SdlInputTest, KeysTurnThePhoneAndTheWindowsPicture) {
    Frame();
    EXPECT_EQ(input.acceleration().y, -1.0f);
    Key(SDL_KEYDOWN, SDL_SCANCODE_D);
    Frames(60);
    EXPECT_GT(input.acceleration().x, 0.9f);
    EXPECT_GT(input.turn(), 60.0f);
    Key(SDL_KEYUP, SDL_SCANCODE_D);
    Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    Frame();
    EXPECT_GT(input.acceleration().x, sdl2::TiltModel::kShakeG);
}

TEST_F(SdlInputTest, TheRightButtonDragsThePhoneRound) {
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 500, 480);
    // 270 points are 540 pixels of the upright picture: half its width, a quarter turn.
    Motion(770, 480, 270, 100);
    Frames(90);
    EXPECT_NEAR(input.turn(), 90.0f, 0.1f);
    EXPECT_FALSE(input.GetMouseButton(0));
    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 770, 480);
    Frames(180);
    EXPECT_NEAR(input.turn(), 0.0f, 0.5f);
}

// A web page's own tilt control holds the phone as the right button does, turned as far as the
// page's knob went and back upright once let go; its shake button shakes.
TEST_F(SdlInputTest, HandsFromOutsideTheWindowTurnAndShakeThePhone) {
    input.hands().Grab(true);
    input.hands().Turn(90.0f);
    Frames(60);
    EXPECT_NEAR(input.acceleration().x, 1.0f, 0.01f);
    input.hands().Grab(false);
    Frames(120);
    EXPECT_NEAR(input.acceleration().y, -1.0f, 0.01f);
    input.hands().Shake();
    Frame();
    EXPECT_GT(std::abs(input.acceleration().x), sdl2::TiltModel::kShakeG - 0.1f);
}

// A web page's device motion, reported from outside SDL, plays the tilt as a sensor does: the
// keys no longer turn the phone or the picture, and Space still shakes.
TEST_F(SdlInputTest, AReportedReadingIsTheTiltAndTheKeysOnlyShake) {
    accelerometer.Report({-0.5f, -0.8f, 0.1f});
    Key(SDL_KEYDOWN, SDL_SCANCODE_D);
    Frames(30);
    EXPECT_EQ(input.acceleration(), (platform::Vector3{-0.5f, -0.8f, 0.1f}));
    EXPECT_EQ(input.turn(), 0.0f);
    Key(SDL_KEYUP, SDL_SCANCODE_D);
    Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    Frame();
    EXPECT_FLOAT_EQ(std::abs(input.acceleration().x + 0.5f), sdl2::TiltModel::kShakeG);
}

}  // namespace
