#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "backends/sdl2/TiltModel.h"
#include "gameplay/ShakeDetectControll.h"
#include "gameplay/ShakePanel.h"
#include "screens/UIManager.h"
#include "tests/support/SceneGame.h"

namespace {

using sdl2::TiltKeys;
using sdl2::TiltModel;

// The game's own scene with the keyboard's phone in the player's hands: every frame the tilt
// model steps by the frame's length and its reading is what the game's accelerometer reads.
class TiltShakeSceneTest : public ::testing::TestWithParam<double> {
protected:
    void SetUp() override {
        game.platform.clock.SetRate(GetParam());
        game.Build();
        Frames(1);
        ASSERT_NE(Global(), nullptr);
        ASSERT_NE(Screen(), nullptr);
    }

    ShakeDetectControll* Global() { return game.built.shakeDetector.get(); }
    ShakePanel* Screen() {
        UIManager* screens = game.built.screens.get();
        return screens != nullptr ? screens->shakePanel.get() : nullptr;
    }
    // Both detectors armed: the global one as after a finished drink, the DIY shake screen shown.
    void ArmBoth() {
        Global()->canShake = true;
        Screen()->gameObject().SetActive(true);
        ASSERT_TRUE(Screen()->canShake);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            tilt.Step(game.platform.clock.step());
            game.platform.input.SetAcceleration(tilt.acceleration());
            game.Frames(1);
        }
    }
    int FramesFor(double seconds) const { return static_cast<int>(seconds * GetParam()); }
    void Hold(const TiltKeys& keys, double seconds) {
        tilt.SetKeys(keys);
        Frames(FramesFor(seconds));
    }

    SceneGame game;
    TiltModel tilt;
};

// Turning the phone as far and as fast as the keys go, over and back, is never a shake, not even
// for the global detector's lower threshold.
TEST_P(TiltShakeSceneTest, TurningWithTheKeysNeverShakes) {
    ArmBoth();
    Hold({.right = true}, 2.0);
    Hold({.left = true}, 3.0);
    Hold({.tipAway = true, .hold = true}, 1.0);
    Hold({.tipToward = true}, 1.5);
    Hold({}, 2.0);
    EXPECT_TRUE(Global()->canShake);
    EXPECT_TRUE(Screen()->canShake);
}

// Space, with the phone held turned or upright: both detectors take it within the burst, the DIY
// shake screen's hard one included, at any frame rate.
TEST_P(TiltShakeSceneTest, SpaceShakesBothDetectors) {
    for (const TiltKeys& pose : {TiltKeys{}, TiltKeys{.right = true, .hold = true}}) {
        Hold(pose, 1.0);
        Hold({.hold = pose.hold}, 2.0);
        ArmBoth();
        Frames(FramesFor(0.5));
        ASSERT_TRUE(Global()->canShake);
        tilt.Shake();
        Frames(FramesFor(TiltModel::kShakeSeconds));
        EXPECT_FALSE(Global()->canShake);
        EXPECT_FALSE(Screen()->canShake);
        Screen()->gameObject().SetActive(false);
    }
}

INSTANTIATE_TEST_SUITE_P(FrameRates, TiltShakeSceneTest, ::testing::Values(30.0, 60.0, 144.0),
                         [](const auto& test) {
                             return std::to_string(static_cast<int>(test.param)) + "fps";
                         });

}  // namespace
