#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "backends/sdl2/TiltModel.h"

namespace {

using sdl2::TiltKeys;
using sdl2::TiltModel;

constexpr double kFrame = 1.0 / 60.0;
// The most a frame may turn the phone: the target's own move.
constexpr float kMostPerFrame = TiltModel::kTurnRate * static_cast<float>(kFrame) + 1e-3f;

float Length(platform::Vector3 v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// Steps the model `seconds` at 60 frames a second with `keys` held, calling `each` after every
// frame with the roll before and after it.
void Hold(TiltModel& tilt, const TiltKeys& keys, double seconds,
          const std::function<void(float before, float after)>& each = {}) {
    tilt.SetKeys(keys);
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) {
        const float before = tilt.roll();
        tilt.Step(kFrame);
        if (each) each(before, tilt.roll());
    }
}

TEST(TiltModelTest, UprightAtRestReadsOneGDown) {
    const TiltModel tilt;
    EXPECT_EQ(tilt.gravity().x, 0.0f);
    EXPECT_EQ(tilt.gravity().y, -1.0f);
    EXPECT_EQ(tilt.acceleration().z, 0.0f);
}

struct TurnCase {
    const char* name;
    TiltKeys keys;
    float sign;  // of the roll the keys give
};

class TiltTurnTest : public ::testing::TestWithParam<TurnCase> {};

// The phone turns without a jump in any frame, as far as a second's turn, and its reading goes
// to the lowered edge as a real phone's does (the game's cup turns by -90 x the sideways reading).
TEST_P(TiltTurnTest, KeysTurnThePhoneSmoothlyToTheirSide) {
    TiltModel tilt;
    Hold(tilt, GetParam().keys, 1.0, [](float before, float after) {
        EXPECT_GE(GetParam().sign * (after - before), 0.0f);
        EXPECT_LE(std::abs(after - before), kMostPerFrame);
    });
    EXPECT_GT(GetParam().sign * tilt.roll(), 90.0f);
    EXPECT_GT(GetParam().sign * tilt.gravity().x, 0.9f);
    EXPECT_NEAR(TiltModel::RollOf(tilt.gravity()), tilt.roll(), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Sides, TiltTurnTest,
                         ::testing::Values(TurnCase{"Right", TiltKeys{.right = true}, 1.0f},
                                           TurnCase{"Left", TiltKeys{.left = true}, -1.0f}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(TiltModelTest, ReleasedKeysEaseBackToUprightWithoutOvershoot) {
    TiltModel tilt;
    Hold(tilt, {.right = true}, 1.0);
    Hold(tilt, {}, 2.5, [](float before, float after) {
        EXPECT_GE(after, -1e-3f);
        EXPECT_LE(std::abs(after - before), kMostPerFrame);
    });
    EXPECT_NEAR(tilt.roll(), 0.0f, 0.5f);
    EXPECT_NEAR(tilt.gravity().y, -1.0f, 1e-4f);
}

TEST(TiltModelTest, ShiftHoldsThePoseUntilItIsLetGo) {
    TiltModel tilt;
    Hold(tilt, {.left = true, .hold = true}, 0.5);
    Hold(tilt, {.hold = true}, 1.0);
    const float held = tilt.roll();
    EXPECT_LT(held, -45.0f);
    Hold(tilt, {.hold = true}, 3.0);
    EXPECT_NEAR(tilt.roll(), held, 0.01f);
    Hold(tilt, {}, 3.0);
    EXPECT_NEAR(tilt.roll(), 0.0f, 0.5f);
}

TEST(TiltModelTest, TurningGoesPastTheSideToUpsideDownAndNoFurther) {
    TiltModel tilt;
    Hold(tilt, {.right = true}, 4.0);
    EXPECT_NEAR(tilt.roll(), TiltModel::kMaxRoll, 0.01f);
    // Upside down: the game's cup turns over once the reading's y passes 0.75.
    EXPECT_GT(tilt.gravity().y, 0.99f);
}

struct TipCase {
    const char* name;
    TiltKeys keys;
    float zSign;  // lying face up reads -1 g on z, face down +1 g
};

class TiltTipTest : public ::testing::TestWithParam<TipCase> {};

TEST_P(TiltTipTest, WAndSTipTheTopOutOfTheScreensPlane) {
    TiltModel tilt;
    Hold(tilt, GetParam().keys, 0.5);
    const platform::Vector3 g = tilt.gravity();
    EXPECT_EQ(tilt.roll(), 0.0f);
    EXPECT_NEAR(g.x, 0.0f, 1e-6f);
    EXPECT_GT(g.y, -0.9f);
    EXPECT_GT(GetParam().zSign * g.z, 0.4f);
    Hold(tilt, GetParam().keys, 2.0);
    EXPECT_NEAR(std::abs(tilt.pitch()), TiltModel::kMaxPitch, 0.01f);
    Hold(tilt, {}, 3.0);
    EXPECT_NEAR(tilt.gravity().z, 0.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Ways, TiltTipTest,
                         ::testing::Values(TipCase{"W", TiltKeys{.tipAway = true}, -1.0f},
                                           TipCase{"S", TiltKeys{.tipToward = true}, 1.0f}),
                         [](const auto& test) { return std::string(test.param.name); });

// However the keys are played, at whatever frame length, the phone at rest reads exactly 1 g.
TEST(TiltModelTest, EveryPoseReadsOneG) {
    const std::vector<TiltKeys> plays = {
        {.right = true},
        {.right = true, .tipAway = true},
        {.left = true, .tipToward = true, .hold = true},
        {.hold = true},
        {.left = true, .right = true},
        {.tipAway = true, .tipToward = true},
        {},
    };
    TiltModel tilt;
    for (const double frame : {1.0 / 144.0, 1.0 / 30.0, 0.1})
        for (const TiltKeys& keys : plays) {
            tilt.SetKeys(keys);
            for (int i = 0; i < 40; ++i) {
                tilt.Step(frame);
                ASSERT_NEAR(Length(tilt.gravity()), 1.0f, 1e-5f);
            }
        }
}

TEST(TiltModelTest, TheMouseTurnsThePhoneWhileItHoldsIt) {
    TiltModel tilt;
    tilt.Grab(true);
    tilt.Turn(60.0f);
    Hold(tilt, {}, 1.0);
    EXPECT_NEAR(tilt.roll(), 60.0f, 0.1f);
    tilt.Turn(-500.0f);
    Hold(tilt, {}, 1.0);
    EXPECT_NEAR(tilt.roll(), -TiltModel::kMaxRoll, 0.1f);
    tilt.Grab(false);
    Hold(tilt, {}, 3.0);
    EXPECT_NEAR(tilt.roll(), 0.0f, 0.5f);
}

TEST(TiltModelTest, AShakeSwingsSidewaysOnTopOfThePoseForAMoment) {
    TiltModel tilt;
    Hold(tilt, {.right = true, .hold = true}, 0.4);
    tilt.Shake();
    std::vector<float> swings;
    for (int i = 0; i < 30; ++i) {
        tilt.Step(kFrame);
        swings.push_back(tilt.shakeSwing().x);
        EXPECT_EQ(tilt.acceleration().y, tilt.gravity().y);
        EXPECT_EQ(tilt.acceleration().z, tilt.gravity().z);
    }
    EXPECT_EQ(swings.front(), TiltModel::kShakeG);
    EXPECT_NE(std::find(swings.begin(), swings.end(), -TiltModel::kShakeG), swings.end());
    EXPECT_EQ(swings.back(), 0.0f);
}

}  // namespace
