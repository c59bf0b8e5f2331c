/*
 * Feeds phone readings frame by frame to two shake detectors, a global one and the one on the DIY
 * shake screen, and checks when they report a shake. Both follow one rule: a low-pass filter
 * trails the x and y of the reading, and a reading far enough from the filtered value calls the
 * listeners and disarms the detector. DetectorTest hides which detector is meant behind a few
 * accessors, so the same tests run on both once Use has chosen one. The last tests follow the
 * shake screen from its showing to the refilled drink four seconds after the shake.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "engine/AudioSourceImpl.h"
#include "foundation/AudioManager.h"
#include "foundation/DataManager.h"
#include "gameplay/ShakeDetectControll.h"
#include "gameplay/ShakePanel.h"
#include "tests/gameplay/GameplayFixture.h"

namespace gameplaytest {
namespace {

using platform::Vector2;
using platform::Vector3;

// Non-zero on every axis and different from kRest, so a filter that starts from this reading can
// be told from one that starts at zero or at rest.
constexpr Vector3 kStartReading{0.2f, -0.9f, 0.3f};
constexpr Vector3 kRest{0.0f, -1.0f, 0.0f};

// The scene with the phone held at kStartReading when the detectors take their first reading.
class ShakeTest : public GameplayTest {
protected:
    void SetUp() override {
        Load();
        // Has to come after loading and before the first frame, because that frame's reading
        // becomes the global detector's first filtered value.
        game.platform.input.SetAcceleration(kStartReading);
        Frames(1);
    }
    // Takes a full vector because z matters here; it hides the fixture's version that takes two
    // numbers.
    void Accelerate(Vector3 g) { game.platform.input.SetAcceleration(g); }
};

// ---------------------------------------------------------------------------------------------
// The detector rule, for the global detector and the DIY shake screen alike

enum class Which { Global, Screen };

struct DetectorCase {
    const char* name;
    Which which;
    // The detectors themselves hold the square of this value: 2 becomes 4 and 5 becomes 25.
    float threshold;  // in g
};

void PrintTo(const DetectorCase& c, std::ostream* os) {
    *os << c.name;
}

const DetectorCase kGlobal{"Global", Which::Global, 2.0f};
const DetectorCase kScreen{"Screen", Which::Screen, 5.0f};

class DetectorTest : public ShakeTest {
protected:
    // Adds a counting listener next to those already present. It is meant to be called once per
    // test, since a second call for the same detector would count a shake twice.
    void Use(const DetectorCase& c) {
        kind = c;
        if (c.which == Which::Global)
            detector->onShake.push_back([this] { ++shakes; });
        else
            shakePanel->onShake.push_back([this] { ++shakes; });
    }
    bool& Armed() { return kind.which == Which::Global ? detector->canShake : shakePanel->canShake; }
    // Returns a reference so that a test can also overwrite the filter's state, for example to
    // zero it.
    Vector2& Filtered() {
        return kind.which == Which::Global ? detector->lowPassValue : shakePanel->lowPassValue;
    }
    float Factor() const {
        return kind.which == Which::Global ? detector->lowPassFilterFactor : shakePanel->lowPassFilterFactor;
    }
    // Global: armed as after a finished drink. Screen: shown, as on a DIY overflow.
    void Arm() {
        if (kind.which == Which::Global) {
            detector->canShake = true;
        } else {
            // Hiding first makes sure that the screen really goes from hidden to shown, since
            // being shown is what arms it.
            shakeScreen->SetActive(false);
            shakeScreen->SetActive(true);
        }
    }
    void Disarm() {
        if (kind.which == Which::Global)
            detector->canShake = false;
        else
            shakeScreen->SetActive(false);
    }
    // Armed with the phone at rest long enough for the filter to settle on it.
    void ArmAtRest() {
        Accelerate(kRest);
        Arm();
        // 600 frames leave (59/60)^600, about 0.00004, of the difference between the old filtered
        // value and the rest reading.
        Frames(60 * 10);
        ASSERT_EQ(shakes, 0);
    }

    DetectorCase kind = kGlobal;
    int shakes = 0;
};

// One reading per frame, as a function of the frame number and the detector's threshold.
struct MotionCase {
    const char* name;
    int frames;
    // Gets the threshold as well as the frame number, so one motion can be scaled to the 2 g and
    // the 5 g detector.
    std::function<Vector3(int, float)> reading;
    int shakes;
};

const std::vector<MotionCase> kMotions = {
    {"SidewaysJumpAboveTheThreshold", 1,
     [](int, float t) {
         // The filter takes 1/60 of a jump before the comparison, so 59/60 of it counts. Dividing
         // by that leaves 1.02 times the threshold: 2.04 g for 2 g, 5.1 g for 5 g.
         return Vector3{1.02f * t / (59.0f / 60.0f), -1.0f, 0.0f};
     },
     1},
    {"VerticalJumpAboveTheThreshold", 1,
     [](int, float t) {
         return Vector3{0.0f, -1.0f - 1.02f * t / (59.0f / 60.0f), 0.0f};
     },
     1},
    {"JumpJustShortOfTheThreshold", 30,
     [](int, float t) {
         // Held for 30 frames: the difference is largest in the first frame and shrinks as the
         // filter follows.
         return Vector3{0.98f * t, -1.0f, 0.0f};
     },
     0},
    {"BothAxesTogether", 1,
     [](int, float t) {
         // Neither axis reaches the threshold alone, but the length does: 0.75 times the square
         // root of 2 is 1.06, and 59/60 of that is about 1.04 thresholds.
         return Vector3{0.75f * t, -1.0f - 0.75f * t, 0.0f};
     },
     1},
    {"HardShakingGivesOneShake", 120,
     [](int k, float t) {
         return Vector3{(k % 2 == 0 ? 3.0f : -3.0f) * t, -1.0f + static_cast<float>(k % 3) * t, 0.0f};
     },
     1},
    {"BackAndForthAlongZOnly", 120,
     [](int k, float) {
         // Swings of 20 g along z must not count, because only x and y are filtered and compared.
         return Vector3{0.0f, -1.0f, k % 2 == 0 ? 10.0f : -10.0f};
     },
     0},
    {"TurningSlowlyFullCircle", 60 * 20,
     [](int k, float) {
         // Turns 0.3 degrees per frame. The filter lags behind by about 0.3 g, far below either
         // threshold, although the reading passes through every direction.
         const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / (60.0f * 20.0f);
         return Vector3{std::sin(a), -std::cos(a), 0.0f};
     },
     0},
};

void PrintTo(const MotionCase& c, std::ostream* os) {
    *os << c.name;
}

class DetectorMotionTest : public DetectorTest,
                           public ::testing::WithParamInterface<std::tuple<DetectorCase, MotionCase>> {};

TEST_P(DetectorMotionTest, ReportsAShakeOnlyForALargeEnoughSidewaysOrVerticalChange) {
    const auto& [detectorCase, motion] = GetParam();
    Use(detectorCase);
    ArmAtRest();
    for (int k = 0; k < motion.frames; ++k) {
        Accelerate(motion.reading(k, detectorCase.threshold));
        Frames(1);
    }
    EXPECT_EQ(shakes, motion.shakes);
    EXPECT_EQ(Armed(), motion.shakes == 0) << "a shake disarms the detector";
}

// Two detectors times seven motions give fourteen tests, with names such as
// GlobalBothAxesTogether.
INSTANTIATE_TEST_SUITE_P(Shake, DetectorMotionTest,
                         ::testing::Combine(::testing::Values(kGlobal, kScreen),
                                            ::testing::ValuesIn(kMotions)),
                         [](const auto& test) {
                             return std::string(std::get<0>(test.param).name) + std::get<1>(test.param).name;
                         });

class DetectorRuleTest : public DetectorTest, public ::testing::WithParamInterface<DetectorCase> {
protected:
    void SetUp() override {
        // The scene has to be loaded first, because Use attaches its listener to the detector
        // objects.
        DetectorTest::SetUp();
        Use(GetParam());
    }
    // The departure left after one filter step from zero toward reading `a`.
    float Departure(float a) const { return a - (0.0f + (a - 0.0f) * Factor()); }
    // A sideways reading whose departure from a zero filtered value is exactly `target`.
    float ReadingForDeparture(float target) const {
        // Starts from the algebraic answer, about 2.0339 for a target of 2, which rounding may
        // miss slightly. The loop then moves one float at a time toward the target; its limit ends
        // the search if no float fits, and the caller asserts the result.
        float a = target / (1.0f - Factor());
        for (int i = 0; i < 10000 && Departure(a) != target; ++i)
            a = std::nextafter(a, Departure(a) < target ? std::numeric_limits<float>::infinity() : 0.0f);
        return a;
    }
};

TEST_P(DetectorRuleTest, AChangeOfExactlyTheThresholdCounts) {
    const float t = GetParam().threshold;
    // x and y are both zero here, so a filter set to zero stays there until the test reading
    // arrives.
    Accelerate({0.0f, 0.0f, -1.0f});
    Arm();
    Frames(1);
    Filtered() = {0.0f, 0.0f};
    Frames(5);
    ASSERT_EQ(Filtered(), (Vector2{0.0f, 0.0f}));

    const float exact = ReadingForDeparture(t);
    ASSERT_EQ(Departure(exact), t);
    const float below = std::nextafter(exact, 0.0f);
    // Neighbouring floats can round to the same departure, so this confirms that the smaller
    // reading really falls short.
    ASSERT_LT(Departure(below), t);

    Accelerate({below, 0.0f, -1.0f});
    Frames(1);
    EXPECT_EQ(shakes, 0) << "just short of the threshold";
    // The reading just below has pulled the filter 1/60 of the way; without this reset the exact
    // reading would fall short too.
    Filtered() = {0.0f, 0.0f};
    Accelerate({exact, 0.0f, -1.0f});
    Frames(1);
    EXPECT_EQ(shakes, 1) << "exactly the threshold";
}

TEST_P(DetectorRuleTest, TheFilterMovesByTheSameFactorEachFrameWhateverTheFrameTime) {
    for (double fps : {60.0, 30.0}) {
        game.platform.clock.SetRate(fps);
        Accelerate({0.0f, 0.0f, 0.0f});
        Arm();
        Frames(1);
        Filtered() = {0.0f, 0.0f};
        Accelerate({1.0f, 0.5f, 0.0f});
        Frames(10);
        // The share of the start value left after ten steps, about 0.845, so x ends near 0.155 and
        // y near 0.077. At 30 fps the numbers are the same because the steps count, not the
        // seconds.
        const double kept = std::pow(1.0 - 1.0 / 60.0, 10.0);
        EXPECT_NEAR(Filtered().x, 1.0 - kept, 1e-5) << fps << " fps";
        EXPECT_NEAR(Filtered().y, 0.5 * (1.0 - kept), 1e-5) << fps << " fps";
        EXPECT_EQ(shakes, 0);
    }
}

TEST_P(DetectorRuleTest, ARearmedDetectorComparesWithTheValueItHadWhenDisarmed) {
    const float t = GetParam().threshold;
    ArmAtRest();
    const Vector2 settled = Filtered();
    Disarm();
    // Held very differently while disarmed, for long enough that a running filter would follow.
    const Vector3 held{0.0f, -1.0f + 1.1f * t, 0.0f};
    Accelerate(held);
    Frames(60 * 10);
    EXPECT_EQ(Filtered(), settled) << "no filtering while disarmed";
    EXPECT_EQ(shakes, 0);

    // The filter still holds about -1 and the reading is 1.1 thresholds away. After one step 1.1 *
    // 59/60, about 1.08 thresholds, remains, so the first armed frame fires.
    Arm();
    Frames(1);
    EXPECT_EQ(shakes, 1) << "the first armed frame sees the old filtered value";
}

TEST_P(DetectorRuleTest, AShakeWithNoListenerOnlyDisarms) {
    ArmAtRest();
    // Clears the whole listener list, including the counter added by Use, so the armed flag is all
    // that is left to check.
    if (GetParam().which == Which::Global)
        detector->onShake.clear();
    else
        shakePanel->onShake.clear();
    Accelerate({3.0f * GetParam().threshold, -1.0f, 0.0f});
    Frames(1);
    EXPECT_FALSE(Armed());
}

INSTANTIATE_TEST_SUITE_P(Shake, DetectorRuleTest, ::testing::Values(kGlobal, kScreen),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ShakeTest, TheGlobalDetectorSetsUpBeforeItsFirstFrameAndStartsDisarmed) {
    EXPECT_FLOAT_EQ(detector->lowPassFilterFactor, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(detector->shakeDetectionThreshold, 4.0f);
    EXPECT_EQ(detector->lowPassValue, kStartReading.xy());
    EXPECT_FALSE(detector->canShake);
}

TEST_F(ShakeTest, TheShakeScreenSetsUpOnItsFirstShowingAndSquaresItsThresholdOnce) {
    // Differs from the reading at load time, which shows that the screen takes its first filtered
    // value when it is first shown.
    Accelerate({0.4f, -0.8f, 0.1f});
    shakeScreen->SetActive(true);
    Frames(1);
    EXPECT_FLOAT_EQ(shakePanel->lowPassFilterFactor, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(shakePanel->shakeDetectionThreshold, 25.0f);
    EXPECT_EQ(shakePanel->lowPassValue, (Vector2{0.4f, -0.8f}));
    shakeScreen->SetActive(false);
    shakeScreen->SetActive(true);
    Frames(1);
    // Squaring again on the second showing would give 625, a limit of 25 g.
    EXPECT_FLOAT_EQ(shakePanel->shakeDetectionThreshold, 25.0f);
}

// ---------------------------------------------------------------------------------------------
// The DIY shake screen

TEST_F(ShakeTest, TheShakeScreenIsArmedEveryTimeItIsShown) {
    Accelerate(kRest);
    shakeScreen->SetActive(true);
    EXPECT_TRUE(shakePanel->canShake);
    Frames(30);
    // 59/60 of 6 g is 5.9 g, above the screen's 5 g.
    Accelerate({6.0f, -1.0f, 0.0f});
    Frames(1);
    EXPECT_FALSE(shakePanel->canShake);
    Accelerate(kRest);
    Frames(30);
    shakeScreen->SetActive(false);
    EXPECT_FALSE(shakePanel->canShake);
    shakeScreen->SetActive(true);
    EXPECT_TRUE(shakePanel->canShake);
}

TEST_F(ShakeTest, FourSecondsAfterTheShakeTheDiyDrinkIsFinishedInOrder) {
    // A known start value, so the single step from 6 to 7 can be followed through the events.
    DataManager::TOTAL_DRINK(6);
    Accelerate(kRest);
    gameplay->StartGameDIY(2);
    AddToppings(41, 0);
    ASSERT_TRUE(shakeScreen->activeSelf()) << "the 41st topping shows the shake screen";
    // Past the delayed clean-up of the emptied cup, which has its own steps to take.
    Frames(60 * 4);
    rec->events.clear();

    int totalWhenFilled = -1;
    int totalWhenReported = -1;
    // Starts as true because the sound must still be audible when the screen hides; the mute comes
    // after that.
    bool mutedWhenHidden = true;
    const engine::AudioSourceImpl& shakeSource =
        engine::AudioSourceImpl::Of(*AudioManager::Instance()->audioSourceShakeDrink);
    rec->onEvent = [&](std::string_view e) {
        // The total is read at two moments: the refill still sees 6, and the report sees 7 because
        // the count goes up in between.
        if (e == "UnShowStep") totalWhenFilled = DataManager::TOTAL_DRINK();
        if (e.starts_with("SetUserPropertyTotalDrink")) totalWhenReported = DataManager::TOTAL_DRINK();
        if (e == "ShakePanel hidden") mutedWhenHidden = shakeSource.mute();
    };

    Accelerate({6.0f, -1.0f, 0.0f});
    Frames(1);
    const double shook = Now();
    EXPECT_EQ(Names(), (std::vector<std::string>{"unmute Shake Drink", "sound Shake Drink Shake"}));
    rec->events.clear();

    // Shaking again while the screen waits changes nothing.
    for (int k = 0; k < 60 * 4 - 1; ++k) {
        // Swings of 16 g, for 239 frames, one short of four seconds. The screen was disarmed by
        // the first shake, so they neither restart the wait nor play the sound again.
        Accelerate({k % 2 == 0 ? 8.0f : -8.0f, -1.0f, 0.0f});
        Frames(1);
    }
    EXPECT_TRUE(rec->events.empty());
    EXPECT_EQ(DataManager::TOTAL_DRINK(), 6);
    EXPECT_TRUE(gameplay->isTouchAndFill);

    Accelerate(kRest);
    Frames(1);
    EXPECT_NEAR(Now() - shook, 4.0, 1e-6);
    // The complete log of this one frame: refill first, then the new total, then the screen hides
    // and its sound is muted.
    EXPECT_EQ(Names(), (std::vector<std::string>{
                           "sound Sound Effect Fill", "UnShowStep", "ActiveButtonSelectTopping false",
                           "SetUserPropertyTotalDrink 7", "ShakePanel hidden", "mute Shake Drink"}));
    EXPECT_EQ(totalWhenFilled, 6);
    EXPECT_EQ(totalWhenReported, 7);
    EXPECT_FALSE(mutedWhenHidden);
    EXPECT_EQ(DataManager::TOTAL_DRINK(), 7);
    EXPECT_FALSE(gameplay->isTouchAndFill);
    EXPECT_EQ(water->stateWater, StateWater::Fill);
    EXPECT_FALSE(shakeScreen->activeSelf());
    EXPECT_TRUE(shakeSource.mute());

    // Six more seconds would show a second finish or a second count if the wait ran again.
    Frames(60 * 6);
    EXPECT_EQ(rec->totals, (std::vector<int>{7}));
    EXPECT_EQ(DataManager::TOTAL_DRINK(), 7);
}

}  // namespace
}  // namespace gameplaytest
