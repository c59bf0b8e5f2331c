/*
 * Checks how the cup turns with the phone's acceleration and what it then asks of the liquid. A
 * test switches canAcceleration on, sets an acceleration, runs frames, and reads the cup's
 * rotation, its two rim points or the liquid's stateWater and fasterDring. A drink request shows
 * up as a change in those two fields, so tests first give them a value the request has to
 * overwrite. Within a frame the cup must turn before it reports its rims, and the last group of
 * cases tells the two orders apart.
 */
#include "gameplay/Spaceship.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "tests/gameplay/GameplayFixture.h"

namespace gameplaytest {
namespace {

using platform::Quaternion;

class SpaceshipTest : public GameplayTest {
protected:
    void TurnCupTo(float degrees) { cup->transform().SetRotation(Quaternion::AboutViewAxis(degrees)); }
    float CupDegrees() const { return Degrees(cup->transform().rotation()); }
    // A liquid body in the cup that its controller leaves alone between drink requests: hold-to-
    // fill with no finger on the screen and the level below the end of that phase.
    void StillLiquid(float level) {
        water->TouchAndFill(0);
        // Set only after TouchAndFill, which puts the body in the cup; before that there is no
        // level to write.
        water->zippyWater->height = level;
        // The frame moves the surface to level - 8, the height that later drink requests are
        // measured against.
        Frames(1);
        // A failed assertion leaves only this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_EQ(water->stateWater, StateWater::TouchAndFill);
    }
};

// ---------------------------------------------------------------------------------------------
// The rim points

struct ScreenCase {
    int width;
    int height;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height;
}

class RimPointsTest : public SpaceshipTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    void SetUp() override {
        // The screen size goes in before the base SetUp, because the rim points must already be
        // right before a frame has run.
        game.platform.device.SetScreen(GetParam().width, GetParam().height);
        GameplayTest::SetUp();
    }
};

TEST_P(RimPointsTest, SitAtTheTopCornersOfTheViewBeforeTheFirstFrame) {
    const float s = GameScene::kOrthographicSize;
    // The half width follows the aspect ratio: with s at 10, 1080x1920 gives 10 * 1080 / 1920 =
    // 5.625 and 1440x3200 gives 4.5.
    const float halfWidth = s * static_cast<float>(GetParam().width) / static_cast<float>(GetParam().height);
    const platform::Vector3 left = cup->leftUpCup->position();
    const platform::Vector3 right = cup->rightUpCup->position();
    EXPECT_FLOAT_EQ(left.x, -halfWidth);
    EXPECT_FLOAT_EQ(left.y, s);
    EXPECT_FLOAT_EQ(left.z, 0.0f);
    EXPECT_FLOAT_EQ(right.x, halfWidth);
    EXPECT_FLOAT_EQ(right.y, s);
    EXPECT_FLOAT_EQ(right.z, 0.0f);
    EXPECT_TRUE(cup->leftUpCup->IsChildOf(cup->transform())) << "the rims turn with the cup";
    EXPECT_FALSE(cup->canAcceleration) << "off until the cup is full";
}

INSTANTIATE_TEST_SUITE_P(Spaceship, RimPointsTest,
                         ::testing::Values(ScreenCase{1080, 1920}, ScreenCase{1080, 2340},
                                           ScreenCase{1440, 3200}));

// ---------------------------------------------------------------------------------------------
// The cup angle

struct AngleCase {
    const char* name;
    float x;
    float y;
    float z;
    float startDegrees;
    float targetDegrees;
};

void PrintTo(const AngleCase& c, std::ostream* os) {
    *os << c.name;
}

class CupAngleTest : public SpaceshipTest, public ::testing::WithParamInterface<AngleCase> {};

TEST_P(CupAngleTest, SettlesAtTheAngleOfTheTilt) {
    const AngleCase& c = GetParam();
    TurnCupTo(c.startDegrees);
    cup->canAcceleration = true;
    Accelerate(c.x, c.y, c.z);
    // Each frame closes only a share of the gap. At 60 frames a second that share is 1/24, and
    // after ten seconds less than 1e-11 of the gap is left.
    Frames(60 * 10);
    // +180 and -180 are the same half turn.
    EXPECT_NEAR(std::remainder(CupDegrees() - c.targetDegrees, 360.0f), 0.0f, 0.01f) << CupDegrees();
    EXPECT_EQ(cup->accelerationX, c.x);
    EXPECT_EQ(cup->accelerationY, c.y);
}

// The next float after 0.75. Together with the rows at exactly 0.75 it pins the limit as y > 0.75,
// not y >= 0.75.
const float kJustAboveUpsideDown = std::nextafter(0.75f, 1.0f);

INSTANTIATE_TEST_SUITE_P(
    Spaceship, CupAngleTest,
    ::testing::Values(AngleCase{"Upright", 0.0f, -1.0f, 0.0f, -45.0f, 0.0f},
                      AngleCase{"RightSide", 1.0f, 0.0f, 0.0f, 0.0f, -90.0f},
                      AngleCase{"LeftSide", -1.0f, 0.0f, 0.0f, 0.0f, 90.0f},
                      AngleCase{"HalfRightFaceUp", 0.5f, -0.5f, 0.7f, 0.0f, -45.0f},
                      AngleCase{"PastTheHorizontalLeft", -0.5f, 0.5f, 0.0f, 0.0f, 90.0f},
                      AngleCase{"PastTheHorizontalRight", 0.5f, 0.5f, -0.7f, 0.0f, -90.0f},
                      AngleCase{"AtTheUpsideDownLimitUpright", 0.0f, 0.75f, 0.0f, 0.0f, -67.5f},
                      AngleCase{"AtTheUpsideDownLimitLeft", -1.0f, 0.75f, 0.0f, 0.0f, 157.5f},
                      AngleCase{"AtTheUpsideDownLimitRight", 1.0f, 0.75f, 0.0f, 0.0f, -157.5f},
                      AngleCase{"JustPastTheUpsideDownLimit", 0.3f, kJustAboveUpsideDown, 0.0f, -30.0f,
                                180.0f},
                      AngleCase{"Horizontal", 0.0f, 0.0f, 1.0f, 30.0f, 0.0f}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(SpaceshipTest, TurnsUpsideDownOnThroughMinusOneEightyFromANegativeAngle) {
    // Moving towards +180 as a plain number would raise the angle from -20 through 0; the cup must
    // instead go down the 160 degrees to -180.
    TurnCupTo(-20.0f);
    cup->canAcceleration = true;
    Accelerate(0.0f, 0.9f);
    float previous = -20.0f;
    for (int i = 0; i < 60 * 10; ++i) {
        Frames(1);
        // The angle goes on down past -90; once at the half turn it may read +180.
        float d = CupDegrees();
        if (d > 179.99f) d -= 360.0f;
        ASSERT_LT(d, 0.0f) << "frame " << i;
        ASSERT_LE(d, previous + 1e-4f) << "frame " << i;
        previous = d;
    }
    EXPECT_NEAR(previous, -180.0f, 0.01f);
}

struct RateCase {
    double framesPerSecond;
};

void PrintTo(const RateCase& c, std::ostream* os) {
    *os << c.framesPerSecond << " fps";
}

class TurnRateTest : public SpaceshipTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(TurnRateTest, EachFrameCoversFrameTimeTimesTwoAndAHalfOfTheRemainingAngle) {
    game.platform.clock.SetRate(GetParam().framesPerSecond);
    Frames(1);
    // At 60 frames a second the fraction is about 0.0417, so the first frame turns the cup from 0
    // to -3.75 and leaves 86.25 of the 90 degrees. At 30 it is twice that.
    const float fraction = static_cast<float>(2.5 / GetParam().framesPerSecond);
    cup->canAcceleration = true;
    Accelerate(1.0f, 0.0f);
    float remaining = 90.0f;
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        const float now = CupDegrees() + 90.0f;
        EXPECT_NEAR(now / remaining, 1.0f - fraction, 1e-4f) << "frame " << i;
        remaining = now;
    }
}

INSTANTIATE_TEST_SUITE_P(Spaceship, TurnRateTest, ::testing::Values(RateCase{60.0}, RateCase{30.0}));

// ---------------------------------------------------------------------------------------------
// Drink requests

TEST_F(SpaceshipTest, AsksTheLiquidToDrinkEveryFrameWhileOnAndNeverWhileOff) {
    ASSERT_NO_FATAL_FAILURE(StillLiquid(3.0f));
    TurnCupTo(-40.0f);
    Accelerate(0.0f, -1.0f);
    for (int i = 0; i < 60; ++i) {
        // Set again each frame to the value an upright request would clear, so even one stray
        // request shows.
        water->fasterDring = true;
        Frames(1);
        ASSERT_EQ(water->stateWater, StateWater::TouchAndFill) << "frame " << i;
        ASSERT_TRUE(water->fasterDring);
    }
    EXPECT_NEAR(CupDegrees(), -40.0f, 1e-4f) << "while off the cup keeps its angle";

    cup->canAcceleration = true;
    // Five seconds shrink the 40 degrees to about 0.0001, which shifts a rim by roughly 0.00002
    // units, inside the 1e-4 allowed below.
    for (int i = 0; i < 60 * 5; ++i) {
        // Put back each frame, so that None afterwards proves a request in this very frame and not
        // in an earlier one.
        water->stateWater = StateWater::TouchAndFill;
        water->fasterDring = true;
        Frames(1);
        // The rims stay well above the low liquid: each request says "not drinking".
        ASSERT_EQ(water->stateWater, StateWater::None) << "frame " << i;
        ASSERT_FALSE(water->fasterDring);
    }
    // Upright again, the rims are back at the top corners of the view.
    EXPECT_NEAR(cup->leftUpCup->position().x, -5.625f, 1e-4f);
    EXPECT_NEAR(cup->leftUpCup->position().y, 10.0f, 1e-4f);
    EXPECT_NEAR(cup->rightUpCup->position().x, 5.625f, 1e-4f);
    EXPECT_NEAR(cup->rightUpCup->position().y, 10.0f, 1e-4f);

    cup->canAcceleration = false;
    water->stateWater = StateWater::TouchAndFill;
    Frames(30);
    EXPECT_EQ(water->stateWater, StateWater::TouchAndFill);
}

struct FasterCase {
    const char* name;
    float y;
    bool faster;
};

void PrintTo(const FasterCase& c, std::ostream* os) {
    *os << c.name;
}

class FasterDrinkTest : public SpaceshipTest, public ::testing::WithParamInterface<FasterCase> {};

TEST_P(FasterDrinkTest, TheFasterStepIsAskedForOnlyWhileTheTopOfThePhoneIsBelowItsBottom) {
    ASSERT_NO_FATAL_FAILURE(StillLiquid(3.0f));
    cup->canAcceleration = true;
    Accelerate(0.2f, GetParam().y);
    // Starts as the opposite of the expected value, so the check fails if no request is made.
    water->fasterDring = !GetParam().faster;
    Frames(1);
    EXPECT_EQ(water->fasterDring, GetParam().faster);
}

// The smallest positive normal float shows that the pace changes as soon as y is above 0, while y
// = 0 itself still counts as slow.
INSTANTIATE_TEST_SUITE_P(
    Spaceship, FasterDrinkTest,
    ::testing::Values(FasterCase{"Upright", -1.0f, false}, FasterCase{"Horizontal", 0.0f, false},
                      FasterCase{"JustPastHorizontal", std::numeric_limits<float>::min(), true},
                      FasterCase{"UpsideDown", 0.9f, true}),
    [](const auto& test) { return std::string(test.param.name); });

// The liquid drinks while a rim is more than 1.3 below its surface. A rim that crosses that
// line during this frame's turn must count in this frame: the rims are read after the turn.
struct RimCase {
    const char* name;
    float startDegrees;
    float x;
    bool right;
    float level;  // surface at level - 8, drinking line at level - 9.3
    StateWater expected;
};

void PrintTo(const RimCase& c, std::ostream* os) {
    *os << c.name;
}

class RimHeightTest : public SpaceshipTest, public ::testing::WithParamInterface<RimCase> {};

TEST_P(RimHeightTest, TheRimsAreReadAfterTheTurn) {
    const RimCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StillLiquid(c.level));
    TurnCupTo(c.startDegrees);
    const platform::Transform& rim = c.right ? *cup->rightUpCup : *cup->leftUpCup;
    const float line = c.level - 8.0f - WaterController::TILT_MARGIN;
    const float before = rim.position().y;
    cup->canAcceleration = true;
    Accelerate(c.x, 0.0f);
    Frames(1);
    const float after = rim.position().y;
    // If the rim began below the line, the two dipping cases would pass even with the rims read
    // before the turn.
    ASSERT_GT(before, line);
    ASSERT_LT(after, before);
    EXPECT_EQ(water->stateWater, c.expected) << "rim " << before << " -> " << after << ", line " << line;
}

// One frame at 60 a second takes 1/24 of the remaining 30 degrees, so -60 becomes -61.25 and the
// right rim falls from about 0.13 to -0.12. At level 9.3 the line is 0 and the rim crosses it; at
// level 9.0 the line is -0.3 and it does not. The left cases mirror this. Both levels are well
// above 7.5, where a drink would end and replace the Acceleration state.
INSTANTIATE_TEST_SUITE_P(
    Spaceship, RimHeightTest,
    ::testing::Values(RimCase{"RightDips", -60.0f, 1.0f, true, 9.3f, StateWater::Acceleration},
                      RimCase{"RightStaysAbove", -60.0f, 1.0f, true, 9.0f, StateWater::None},
                      RimCase{"LeftDips", 60.0f, -1.0f, false, 9.3f, StateWater::Acceleration},
                      RimCase{"LeftStaysAbove", 60.0f, -1.0f, false, 9.0f, StateWater::None}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace gameplaytest
