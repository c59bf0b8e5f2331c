/*
 * Drives a gameplay controller through whole drinks in a simulated scene and checks the order of
 * its side effects as well as its end state. The tests start a drink, add toppings and step
 * frames, while a recorder keeps named events and reports; its onEvent callback lets a test look
 * at the controller in the middle of a call. The event log is often cleared after the set-up, so
 * that later searches and counts see just the step under test. Time is counted in frames, 60 to
 * the second, and the parameterized suites repeat one scenario over a table of cases.
 */
#include "gameplay/GameplayManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/gameplay/GameplayFixture.h"

namespace gameplaytest {
namespace {

using platform::Quaternion;
using platform::Vector3;

// Vector equality compares lengths too, so a catalogue of another size would break the count
// checks until this number follows it.
constexpr int kToppingCount = 20;  // toppings in the shipped catalogue

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Builds a full-length count list from pairs of id and count: Counts({{3, 21}, {8, 20}}) holds 21
// at index 3, 20 at index 8 and 0 in the other 18 places. An id must lie in 0..19 because the
// index is not checked, and a repeated id keeps its last count.
std::vector<int> Counts(std::initializer_list<std::pair<int, int>> nonZero) {
    std::vector<int> counts(kToppingCount, 0);
    for (auto [id, n] : nonZero) counts[static_cast<std::size_t>(id)] = n;
    return counts;
}

// What the controller holds at one moment of a call.
struct Snapshot {
    // A test sees these defaults if the event it waits for never comes, so the tests that use a
    // snapshot also assert that the event was recorded.
    bool canClear = false;
    bool normal = false;
    bool touchAndFill = false;
    bool endgame = false;
    int tea = 0;
    std::size_t toppings = 0;
};

class GameplayManagerTest : public GameplayTest {
protected:
    // Copies the values, so what the rest of the call changes does not alter a snapshot taken from
    // inside onEvent.
    Snapshot Take() const {
        return Snapshot{.canClear = gameplay->canClearListToppingDIY,
                        .normal = gameplay->modePlayNormal,
                        .touchAndFill = gameplay->isTouchAndFill,
                        .endgame = gameplay->endgame,
                        .tea = gameplay->indexTeaCurrent,
                        .toppings = gameplay->listTopping.size()};
    }
    // The world angle of a topping in whole degrees 0..359, or -1 when it is not a whole number.
    static int WholeDegrees(const platform::SceneObject& topping) {
        float d = Degrees(topping.transform().rotation());
        // Folds a negative angle into the range: -30 becomes 330. The small margin keeps a
        // rounding error such as -0.0005 next to zero.
        if (d < -0.001f) d += 360.0f;
        const float rounded = std::round(d);
        if (std::fabs(d - rounded) > 0.01f) return -1;
        // The remainder turns a value that rounds up to a full circle into 0: -0.002 becomes
        // 359.998, rounds to 360 and is returned as 0.
        return static_cast<int>(rounded) % 360;
    }
    // An empty list counts as hidden and an unset reference does not, so the size needs its own
    // check wherever it matters.
    bool AllHidden() const {
        for (const auto& t : gameplay->listTopping)
            if (!t || t->activeSelf()) return false;
        return true;
    }
};

// ---------------------------------------------------------------------------------------------
// Starting a drink

TEST_F(GameplayManagerTest, ANormalStartPoursFirstThenTakesTheOldToppingsBack) {
    // Leaves a DIY cup with another tea, its toppings and reversed flags behind, so that a field
    // the normal start fails to change shows up below.
    gameplay->StartGameDIY(1);
    AddToppings(3, 4);
    gameplay->endgame = true;
    gameplay->canClearListToppingDIY = false;
    rec->events.clear();

    Snapshot atPour;
    rec->onEvent = [&](std::string_view e) {
        // The fill sound is played from inside StartGame, which makes it the point where the
        // half-finished state can be read.
        if (e == "sound Sound Effect Fill") atPour = Take();
    };
    gameplay->StartGame(2);

    ASSERT_TRUE(First("sound Sound Effect Fill"));
    EXPECT_TRUE(atPour.canClear) << "the clean-up flag is set before the pour";
    EXPECT_FALSE(atPour.normal);
    EXPECT_TRUE(atPour.touchAndFill);
    EXPECT_EQ(atPour.toppings, 3u) << "the old toppings go back after the pour";
    EXPECT_TRUE(atPour.endgame);
    // The new liquid appears while the old toppings are still listed; a DIY start does these two
    // steps the other way round.
    EXPECT_LT(IndexOf("spawn Tea 2"), IndexOf("despawn Topping 4"));
    EXPECT_EQ(Count("despawn Topping 4"), 3);

    EXPECT_TRUE(gameplay->modePlayNormal);
    EXPECT_FALSE(gameplay->isTouchAndFill);
    EXPECT_EQ(gameplay->indexTeaCurrent, 2);
    EXPECT_TRUE(gameplay->drinkButtonTrue);
    EXPECT_FALSE(gameplay->endgame);
    EXPECT_TRUE(gameplay->listTopping.empty());
    EXPECT_EQ(gameplay->listCountTopping, Counts({}));
    EXPECT_EQ(water->stateWater, StateWater::Fill);
}

// Here the toppings must be gone before the liquid body is spawned, the reverse of a normal start.
// The tea index and the endgame flag still change last, after the liquid.
TEST_F(GameplayManagerTest, ADiyStartTakesTheOldToppingsBackBeforeTheHoldToFill) {
    // A normal drink with tea 0 comes first, so both the mode and the tea differ from what
    // StartGameDIY(4) has to set.
    gameplay->StartGame(0);
    AddToppings(3, 5);
    gameplay->endgame = true;
    gameplay->canClearListToppingDIY = false;
    rec->events.clear();

    Snapshot atBody;
    rec->onEvent = [&](std::string_view e) {
        if (e.starts_with("spawn Tea 4")) atBody = Take();
    };
    gameplay->StartGameDIY(4);

    ASSERT_TRUE(First("spawn Tea 4"));
    EXPECT_LT(IndexOf("despawn Topping 5"), IndexOf("spawn Tea 4"));
    // Zero is also the snapshot's default; the endgame flag read as true below shows that the
    // snapshot was really taken.
    EXPECT_EQ(atBody.toppings, 0u);
    EXPECT_TRUE(atBody.touchAndFill);
    EXPECT_FALSE(atBody.normal);
    EXPECT_EQ(atBody.tea, 0) << "the tea is taken after the liquid";
    EXPECT_TRUE(atBody.endgame);
    EXPECT_FALSE(First("sound")) << "hold-to-fill pours without the fill sound";

    EXPECT_EQ(gameplay->indexTeaCurrent, 4);
    EXPECT_TRUE(gameplay->drinkButtonTrue);
    EXPECT_FALSE(gameplay->endgame);
    EXPECT_FALSE(gameplay->canClearListToppingDIY) << "a DIY start leaves the clean-up flag alone";
    EXPECT_EQ(gameplay->listCountTopping, Counts({}));
    EXPECT_EQ(water->stateWater, StateWater::TouchAndFill);
}

// ---------------------------------------------------------------------------------------------
// Toppings

TEST_F(GameplayManagerTest, ANormalCupTakesFortyOneToppingsAndNoMore) {
    gameplay->StartGame(0);
    // Turning the cup moves the drop point, so it is read after the rotation. The position check
    // then fails for toppings placed where an upright cup would have them.
    cup->transform().SetRotation(Quaternion::AboutViewAxis(-30.0f));
    const Vector3 drop = input->position();
    const platform::Transform& list = *cup->listTopping;
    for (int i = 0; i < 41; ++i) {
        // Even rounds add id 3 and odd rounds id 8, so 41 rounds give 21 and 20.
        gameplay->InputTopping(Topping(i % 2 == 0 ? 3 : 8), i % 2 == 0 ? 3 : 8);
        ASSERT_EQ(gameplay->listTopping.size(), static_cast<std::size_t>(i + 1));
        const platform::SceneObject& t = *gameplay->listTopping.back();
        EXPECT_EQ(t.transform().parent(), &list);
        ExpectNear(t.transform().position(), drop);
        EXPECT_NE(WholeDegrees(t), -1) << "topping " << i;
    }
    EXPECT_EQ(gameplay->listCountTopping, Counts({{3, 21}, {8, 20}}));

    rec->events.clear();
    // The 42nd topping is refused before anything happens: size, counts and event log stay as they
    // were.
    AddToppings(1, 9);
    EXPECT_EQ(gameplay->listTopping.size(), 41u);
    EXPECT_EQ(gameplay->listCountTopping, Counts({{3, 21}, {8, 20}}));
    EXPECT_TRUE(rec->events.empty()) << "nothing is spawned";
}

// After the shake the DIY cup refills with its 41 toppings while the topping list is still
// closing: a tap on the list then must not end the drink a second time.
TEST_F(GameplayManagerTest, ARefilledDiyCupTakesNoFortySecondTopping) {
    gameplay->StartGameDIY(2);
    // The 41st topping ends the pouring phase and hides the toppings, which is the state
    // ShakeDIYDone expects to refill from.
    AddToppings(41, 1);
    gameplay->ShakeDIYDone();
    // One second is well short of the 4.1 s that 41 toppings need to drop back, so the extra tap
    // arrives in the middle of the refill.
    Frames(60);
    ASSERT_EQ(water->stateWater, StateWater::Fill);

    rec->events.clear();
    AddToppings(1, 7);
    EXPECT_EQ(gameplay->listTopping.size(), 41u);
    EXPECT_EQ(gameplay->listCountTopping, Counts({{1, 41}}));
    EXPECT_TRUE(rec->events.empty()) << "nothing is spawned and no shake screen is asked for";
    EXPECT_EQ(water->stateWater, StateWater::Fill) << "the refilled drink is not emptied";
}

TEST_F(GameplayManagerTest, ToppingAnglesComeFromTheEnginesGeneratorAndRepeatWithItsSeed) {
    gameplay->StartGame(0);
    // Seeded after the start, so that random numbers drawn while starting cannot shift the
    // sequence.
    game.scene().random().Seed(1234);
    AddToppings(30, 0);
    platform::Random same(1234);
    std::vector<int> expected;
    std::vector<int> angles;
    for (const auto& t : gameplay->listTopping) {
        angles.push_back(WholeDegrees(*t));
        // One draw for each topping, in the order they were added. A second draw per topping, or a
        // draw by something else in between, would put the two lists out of step.
        expected.push_back(same.Range(0, 360));
    }
    EXPECT_EQ(angles, expected);
}

TEST_F(GameplayManagerTest, TheFortyFirstDiyToppingEndsThePouringHidesTheToppingsAndAsksForAShake) {
    gameplay->StartGameDIY(2);
    // Set by hand, like canAcceleration below, because the 41st topping has to turn both off and a
    // flag that was already false would prove nothing.
    gameplay->canClearListToppingDIY = true;
    // Forty is one short of the limit, so nothing is hidden and no shake is asked for yet.
    AddToppings(40, 1);
    EXPECT_FALSE(First("ActiveShakePanel"));
    EXPECT_FALSE(AllHidden());
    cup->canAcceleration = true;

    rec->events.clear();
    // The level and the state are read at the moment of the request, since the drain moves on with
    // the next frame. Their start values differ from the expected ones, so a request that never
    // comes fails the checks.
    float levelAtAsk = 0.0f;
    StateWater stateAtAsk = StateWater::None;
    rec->onEvent = [&](std::string_view e) {
        if (e != "ActiveShakePanel") return;
        levelAtAsk = water->zippyWater->height;
        stateAtAsk = water->stateWater;
    };
    // Another id than the first forty lets the last topping be told apart in the events and the
    // counts.
    AddToppings(1, 7);

    EXPECT_EQ(Count("spawn Topping 7"), 1);
    EXPECT_EQ(gameplay->listCountTopping, Counts({{1, 40}, {7, 1}}));
    EXPECT_EQ(gameplay->listTopping.size(), 41u);
    EXPECT_TRUE(AllHidden()) << "the 41st is hidden with the others";
    EXPECT_EQ(Count("despawn"), 0) << "hidden, not returned";
    EXPECT_FALSE(gameplay->canClearListToppingDIY);
    EXPECT_FALSE(gameplay->endgame);
    EXPECT_FALSE(cup->canAcceleration);
    EXPECT_TRUE(rec->endReports.empty()) << "the pouring phase ends without a report";
    // The cup is emptied before the shake screen is asked for.
    EXPECT_LT(IndexOf("gravity 0.000000 -9.8"), IndexOf("ActiveShakePanel"));
    EXPECT_EQ(stateAtAsk, StateWater::EndDring);
    EXPECT_FLOAT_EQ(levelAtAsk, 3.0f);
    EXPECT_TRUE(shakeScreen->activeSelf());

    // The drain ends in the next frame and starts the delayed clean-up, which finds the
    // toppings kept for the shake and leaves them alone.
    Frames(60 * 4);
    EXPECT_TRUE(rec->endReports.empty());
    EXPECT_EQ(gameplay->listTopping.size(), 41u);
    EXPECT_TRUE(AllHidden());
    EXPECT_EQ(Count("despawn"), 0);
}

// ---------------------------------------------------------------------------------------------
// Leaving a game with the back button

struct BackCase {
    const char* name;
    bool diy;
    // Adds a second start with tea -1, which keeps the current tea 6 and changes the reported
    // method from drink_button to shake_remake.
    bool remade;
    ModePlay mode;
    const char* method;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in
// place of the raw bytes.
void PrintTo(const BackCase& c, std::ostream* os) {
    *os << c.name;
}

class BackButtonTest : public GameplayManagerTest, public ::testing::WithParamInterface<BackCase> {};

// Leaving by the back button does its whole clean-up inside EndGame: tilt off, toppings returned,
// gravity restored, then rotations reset and the cup emptied before the report goes out. Flags
// filled in from the events check this order.
TEST_P(BackButtonTest, EndsAtOnceInOrderAndReportsAnUnfinishedDrink) {
    const BackCase& c = GetParam();
    if (c.diy) {
        gameplay->StartGameDIY(6);
        if (c.remade) gameplay->StartGameDIY(-1);
    } else {
        gameplay->StartGame(6);
        if (c.remade) gameplay->StartGame(-1);
    }
    AddToppings(2, 0);
    AddToppings(1, 5);
    gameplay->bgCurrent->sprite = game.scene().resources().LoadSprite("BG/BG5");
    // Tilt, both rotations and gravity are moved away from their rest values first, so that each
    // reset inside EndGame can be seen.
    cup->canAcceleration = true;
    cup->transform().SetRotation(Quaternion::AboutViewAxis(-40.0f));
    gameplay->transform().SetRotation(Quaternion::AboutViewAxis(25.0f));
    gameplay->ChangeGravity();
    rec->events.clear();

    bool tiltOffFirst = false;
    bool rotatedAtGravity = false;
    // Starts as true because false is expected: without a gravity event the check must fail. The
    // flags that are expected to be true start as false for the same reason.
    bool drainingAtGravity = true;
    bool resetAtReport = false;
    StateWater stateAtReport = StateWater::None;
    float levelAtReport = 0.0f;
    rec->onEvent = [&](std::string_view e) {
        // An event is already in the log when the callback runs, so a size of 1 means the first
        // one. The flag is set only if that first event is a despawn and the tilt is off by then.
        if (e.starts_with("despawn") && rec->events.size() == 1) tiltOffFirst = !cup->canAcceleration;
        if (e.starts_with("gravity")) {
            // Both angles must still be turned here; a rotation reset before the gravity would
            // make this false.
            rotatedAtGravity = Degrees(cup->transform().rotation()) != 0.0f &&
                               Degrees(gameplay->transform().rotation()) != 0.0f;
            drainingAtGravity = water->stateWater == StateWater::EndDring;
        }
        if (e.starts_with("Log_End_Making_Boba")) {
            resetAtReport = cup->transform().rotation() == Quaternion::identity() &&
                            gameplay->transform().rotation() == Quaternion::identity();
            stateAtReport = water->stateWater;
            levelAtReport = water->zippyWater->height;
        }
    };
    gameplay->EndGame(false, false);

    EXPECT_TRUE(tiltOffFirst);
    EXPECT_EQ(Count("despawn Topping"), 3);
    EXPECT_TRUE(gameplay->listTopping.empty());
    EXPECT_TRUE(gameplay->endgame);
    EXPECT_LT(IndexOf("despawn"), IndexOf("gravity 0.000000 -9.8"));
    EXPECT_TRUE(rotatedAtGravity) << "gravity goes back before the rotations";
    EXPECT_FALSE(drainingAtGravity) << "gravity goes back before the liquid drains";
    EXPECT_TRUE(resetAtReport);
    EXPECT_EQ(stateAtReport, StateWater::EndDring);
    EXPECT_FLOAT_EQ(levelAtReport, 3.0f);
    ASSERT_EQ(rec->endReports.size(), 1u);
    const EndReport& r = rec->endReports[0];
    EXPECT_EQ(r.mode, c.mode);
    EXPECT_EQ(r.tea, 6);
    EXPECT_EQ(r.method, c.method);
    EXPECT_EQ(r.complete, "false");
    EXPECT_EQ(r.background, game.scene().resources().LoadSprite("BG/BG5")->name);
    EXPECT_EQ(r.counts, Counts({{0, 2}, {5, 1}}));

    // The drain's end starts the delayed clean-up, which has nothing more to report.
    Frames(60 * 4);
    // The four seconds run past the three-second delay of the clean-up, so a second report from it
    // would have been counted.
    EXPECT_EQ(rec->endReports.size(), 1u);
    EXPECT_EQ(water->stateWater, StateWater::None);
}

// Both modes, each with and without a remake. The names become part of the test names, so they
// must be unique and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(GameplayManager, BackButtonTest,
                         ::testing::Values(BackCase{"Normal", false, false, ModePlay::Play, "drink_button"},
                                           BackCase{"NormalRemade", false, true, ModePlay::Play,
                                                    "shake_remake"},
                                           BackCase{"Diy", true, false, ModePlay::Diy, "drink_button"},
                                           BackCase{"DiyRemade", true, true, ModePlay::Diy, "shake_remake"}),
                         [](const auto& test) { return std::string(test.param.name); });

// With true as the first argument EndGame still empties the list and sets endgame, but it marks
// the drink as ended and writes no report, unlike the call with false for the back button.
TEST_F(GameplayManagerTest, EndingAGameAsAFinishedDrinkReportsNothingUnfinished) {
    gameplay->StartGame(4);
    AddToppings(2, 3);
    gameplay->EndGame(true, false);
    EXPECT_TRUE(gameplay->listTopping.empty());
    EXPECT_TRUE(gameplay->endgame);
    EXPECT_TRUE(water->isDrinkEndTrue);
    EXPECT_TRUE(rec->endReports.empty());
}

TEST_F(GameplayManagerTest, ReturnedToppingsAreTaggedTopping) {
    gameplay->StartGame(0);
    AddToppings(2, 3);
    // The list of references is copied because ClearListTopping empties the controller's own, and
    // the objects have to be looked at afterwards.
    const std::vector<platform::Ref<platform::SceneObject>> held = gameplay->listTopping;
    // Wipes the tag, so the check below can pass only if returning a topping sets it again.
    for (const auto& t : held) t->SetTag("Untagged");
    gameplay->ClearListTopping();
    for (const auto& t : held) {
        ASSERT_TRUE(t);
        EXPECT_EQ(t->tag(), "Topping");
        EXPECT_FALSE(t->activeSelf());
    }
}

// ---------------------------------------------------------------------------------------------
// A finished drink

TEST_F(GameplayManagerTest, AFinishedDrinkIsReportedAtOnceAndCleanedUpThreeSecondsLater) {
    gameplay->StartGame(3);
    AddToppings(4, 9);
    // A failed ASSERT inside a helper leaves just that helper; this wrapper makes it stop the test
    // as well.
    ASSERT_NO_FATAL_FAILURE(FillToTheTop());
    // Changed after the start, so the report has to use the background shown when the drink ends.
    gameplay->bgCurrent->sprite = game.scene().resources().LoadSprite("BG/BG3");
    ASSERT_NO_FATAL_FAILURE(DrinkToTheEnd());

    ASSERT_EQ(rec->endReports.size(), 1u);
    const EndReport& r = rec->endReports[0];
    EXPECT_EQ(r.mode, ModePlay::Play);
    EXPECT_EQ(r.tea, 3);
    EXPECT_EQ(r.method, "drink_button");
    EXPECT_EQ(r.complete, "true");
    EXPECT_EQ(r.background, game.scene().resources().LoadSprite("BG/BG3")->name);
    EXPECT_EQ(r.counts, Counts({{9, 4}}));
    EXPECT_FALSE(cup->canAcceleration);
    EXPECT_TRUE(hint->activeSelf()) << "the shake hint shows when the drain ends";
    // The report marks the end of the drink, and the three-second delay is measured from its time
    // stamp.
    const double reported = First("Log_End_Making_Boba")->time;
    ASSERT_NE(First("gravity"), nullptr) << "the gravity turned for the toppings to slide out";
    EXPECT_NE(Degrees(cup->transform().rotation()), 0.0f);

    // 179 frames end one frame short of three seconds; the single frame after them has to bring
    // the clean-up.
    Frames(60 * 3 - 1);
    EXPECT_EQ(gameplay->listTopping.size(), 4u) << "not before 3 s";
    Frames(1);
    EXPECT_TRUE(gameplay->listTopping.empty());
    EXPECT_EQ(Count("despawn Topping 9"), 4);
    EXPECT_NEAR(First("despawn Topping 9")->time - reported, 3.0, 1e-6);
    EXPECT_FALSE(gameplay->canClearListToppingDIY);
    EXPECT_EQ(game.platform.physics.gravity(), (platform::Vector2{0.0f, -9.8f}));
    EXPECT_EQ(cup->transform().rotation(), Quaternion::identity());
    EXPECT_EQ(gameplay->transform().rotation(), Quaternion::identity());
    EXPECT_EQ(rec->endReports.size(), 1u);
}

// The delay started by one drink keeps running when the next one starts, and it then empties and
// straightens the cup that is in use at that time.
TEST_F(GameplayManagerTest, TheDelayedCleanUpIsNotCancelledByTheNextDrink) {
    gameplay->StartGame(1);
    AddToppings(2, 4);
    ASSERT_NO_FATAL_FAILURE(FillToTheTop());
    ASSERT_NO_FATAL_FAILURE(DrinkToTheEnd());
    Accelerate(0.0f, -1.0f);
    Frames(60);

    // One second of the delay is used up here and 120 frames follow, so the clean-up falls due at
    // 60 + 120 = 180 frames, during the second drink.
    gameplay->StartGame(5);
    // Id 13 differs from the first drink's id 4, so the despawn count below belongs to the second
    // cup alone.
    AddToppings(3, 13);
    cup->transform().SetRotation(Quaternion::AboutViewAxis(20.0f));
    gameplay->ChangeGravity();
    Frames(60 * 2);

    // Three seconds after the first drink's end: the clean-up takes whatever cup is current.
    EXPECT_TRUE(gameplay->listTopping.empty());
    EXPECT_EQ(Count("despawn Topping 13"), 3);
    EXPECT_EQ(game.platform.physics.gravity(), (platform::Vector2{0.0f, -9.8f}));
    EXPECT_EQ(cup->transform().rotation(), Quaternion::identity());
}

// ---------------------------------------------------------------------------------------------
// The DIY toppings dropping back in

TEST_F(GameplayManagerTest, AfterTheDiyShakeTheToppingsDropBackLastFirstATenthOfASecondApart) {
    gameplay->StartGameDIY(2);
    AddToppings(20, 1);
    // 20 + 21 reaches the limit of 41, which hides the toppings and starts the shake phase.
    AddToppings(21, 3);
    ASSERT_TRUE(AllHidden());
    // Moves the hidden toppings away from the drop point, so the position check shows that each
    // one is placed anew.
    for (const auto& t : gameplay->listTopping) t->transform().SetPosition({4.0f, -6.0f, 0.0f});
    // Uses up about one of the three seconds before the emptied cup is cleaned up. The cup
    // therefore turns upright roughly two seconds into the drop, and the drop point moves while
    // toppings are still falling.
    Frames(60);
    cup->transform().SetRotation(Quaternion::AboutViewAxis(15.0f));
    rec->events.clear();

    // Where each topping is when it joins the physics world, and where the drop point was then
    // (the delayed clean-up of the emptied cup turns the cup upright on the way).
    std::vector<Vector3> placed;
    std::vector<Vector3> dropPoint;
    std::vector<std::string> order;
    bool clearedEarly = false;
    rec->onEvent = [&](std::string_view e) {
        if (!e.starts_with("body Topping")) return;
        // This runs for the last topping too, so the flag may be set only after that one has
        // joined the physics world.
        if (gameplay->canClearListToppingDIY) clearedEarly = true;
        // Cuts off the five characters of "body " and keeps the object's name, which finds the
        // topping in the scene.
        order.emplace_back(e.substr(5));
        placed.push_back(game.scene().FindObject(order.back())->transform().position());
        dropPoint.push_back(input->position());
    };
    gameplay->ShakeDIYDone();

    EXPECT_FALSE(gameplay->isTouchAndFill);
    EXPECT_EQ(water->stateWater, StateWater::Fill);
    // The whole log is compared, so an extra event or another order fails as well.
    EXPECT_EQ(Names(), (std::vector<std::string>{"sound Sound Effect Fill", "UnShowStep",
                                                 "ActiveButtonSelectTopping false"}));
    const double start = Now();
    // Five frames are about 0.083 s; the sixth reaches 0.1 s.
    Frames(5);
    EXPECT_TRUE(order.empty()) << "the first waits 0.1 s";

    ASSERT_GT(RunUntil([this] { return gameplay->canClearListToppingDIY; }, 60 * 10), 0);
    EXPECT_FALSE(clearedEarly);
    ASSERT_EQ(order.size(), 41u);
    EXPECT_GT(std::fabs(dropPoint.front().x), 1.0f) << "the first ones drop from the turned cup";
    for (std::size_t i = 0; i < order.size(); ++i) {
        // The list is read from its end: i = 0 pairs with index 40, the last one added, and i = 40
        // with index 0.
        EXPECT_EQ(order[i], gameplay->listTopping[40 - i]->name()) << i;
        ExpectNear(placed[i], dropPoint[i]);
    }
    std::vector<double> times;
    for (const Event& e : rec->events)
        if (e.name.starts_with("body Topping")) times.push_back(e.time);
    EXPECT_NEAR(times.front() - start, 0.1, 1e-6);
    for (std::size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.1, 1e-6);
    // 41 toppings with 0.1 s before each make 4.1 s.
    EXPECT_NEAR(Now() - start, 4.1, 1e-6) << "the flag is set as the first-added one lands";
    for (const auto& t : gameplay->listTopping) EXPECT_TRUE(t->activeSelf());
}

TEST_F(GameplayManagerTest, AFinishedDiyDrinkIsReportedWithItsToppingsAndThenCleanedUp) {
    gameplay->StartGameDIY(2);
    AddToppings(30, 1);
    // 30 + 11 fills the cup to 41 and starts the shake phase, with two ids to tell apart in the
    // report.
    AddToppings(11, 8);
    // Lets the delayed clean-up of the emptied cup pass before the refill, so it cannot fall into
    // the drink that follows.
    Frames(60 * 4);
    gameplay->ShakeDIYDone();
    ASSERT_NO_FATAL_FAILURE(FillToTheTop());
    ASSERT_TRUE(gameplay->canClearListToppingDIY) << "all toppings are back before the cup is full";
    ASSERT_NO_FATAL_FAILURE(DrinkToTheEnd());

    ASSERT_EQ(rec->endReports.size(), 1u);
    const EndReport& r = rec->endReports[0];
    EXPECT_EQ(r.mode, ModePlay::Diy);
    EXPECT_EQ(r.tea, 2);
    EXPECT_EQ(r.method, "drink_button");
    EXPECT_EQ(r.complete, "true");
    EXPECT_EQ(r.counts, Counts({{1, 30}, {8, 11}}));
    Frames(60 * 3);
    EXPECT_TRUE(gameplay->listTopping.empty());
    EXPECT_EQ(Count("despawn Topping"), 41);
}

// The flag is normally set when the last topping lands. With an empty list none will land, so it
// has to be set within the call, without a frame passing.
TEST_F(GameplayManagerTest, WithNoToppingsToDropBackTheCleanUpFlagIsSetAtOnce) {
    gameplay->StartGameDIY(2);
    gameplay->canClearListToppingDIY = false;
    gameplay->ShakeDIYDone();
    EXPECT_TRUE(gameplay->canClearListToppingDIY);
}

TEST_F(GameplayManagerTest, UnsetSceneReferencesOnlyStopTheStepsThatNeedThem) {
    gameplay->StartGame(0);
    // Without the drop point a topping is neither spawned nor counted, and ChangeGravity leaves
    // the gravity as it was.
    gameplay->inputTopping.reset();
    gameplay->shakeToFillImage.reset();
    gameplay->bgCurrent.reset();
    rec->events.clear();

    AddToppings(1, 0);
    EXPECT_TRUE(gameplay->listTopping.empty());
    EXPECT_EQ(gameplay->listCountTopping, Counts({}));
    EXPECT_EQ(Count("spawn"), 0);
    gameplay->ChangeGravity();
    EXPECT_EQ(game.platform.physics.gravity(), (platform::Vector2{0.0f, -9.8f}));
    // The detector is armed even though the hint image is unset, so a drink can still be remade.
    gameplay->CanShake();
    EXPECT_TRUE(detector->canShake);
    gameplay->EndGame(false, false);
    ASSERT_EQ(rec->endReports.size(), 1u);
    // An unset background is reported as an empty name; the report itself still goes out.
    EXPECT_EQ(rec->endReports[0].background, "");
}

// ---------------------------------------------------------------------------------------------
// Gravity

struct GravityCase {
    // The expected gravity is x = -9.8 sin(angle) and y = 9.8 cos(angle). At 30 degrees that gives
    // -4.9 and 8.487; at 0 degrees it points straight up.
    float cupDegrees;
    float x;
    float y;
};

void PrintTo(const GravityCase& c, std::ostream* os) {
    *os << "cup at " << c.cupDegrees << " degrees";
}

class GravityTest : public GameplayManagerTest, public ::testing::WithParamInterface<GravityCase> {};

// The turned value comes out of a float rotation and is compared with a tolerance, while the reset
// must give back exactly (0, -9.8).
TEST_P(GravityTest, TurnsAlongTheToppingInputAndComesBack) {
    const GravityCase& c = GetParam();
    cup->transform().SetRotation(Quaternion::AboutViewAxis(c.cupDegrees));
    gameplay->ChangeGravity();
    EXPECT_NEAR(game.platform.physics.gravity().x, c.x, 1e-4f);
    EXPECT_NEAR(game.platform.physics.gravity().y, c.y, 1e-4f);
    gameplay->ResetGravity();
    EXPECT_EQ(game.platform.physics.gravity(), (platform::Vector2{0.0f, -9.8f}));
}

INSTANTIATE_TEST_SUITE_P(GameplayManager, GravityTest,
                         ::testing::Values(GravityCase{0.0f, 0.0f, 9.8f}, GravityCase{-90.0f, 9.8f, 0.0f},
                                           GravityCase{90.0f, -9.8f, 0.0f},
                                           GravityCase{30.0f, -4.9f, 8.4870489f},
                                           GravityCase{180.0f, 0.0f, -9.8f}));

// ---------------------------------------------------------------------------------------------
// The shake that remakes a drink

struct RemakeCase {
    const char* name;
    bool diy;
    ModePlay mode;
    StateWater state;
    // The Show and Hide events expected, in order. A normal remake causes none; a DIY remake opens
    // the panel again and shows step 2.
    std::vector<std::string> panel;
};

void PrintTo(const RemakeCase& c, std::ostream* os) {
    *os << c.name;
}

class RemakeTest : public GameplayManagerTest, public ::testing::WithParamInterface<RemakeCase> {};

TEST_P(RemakeTest, AShakeAfterTheDrinkRemakesItAndReportsTheRemake) {
    const RemakeCase& c = GetParam();
    if (c.diy)
        gameplay->StartGameDIY(8);
    else
        gameplay->StartGame(8);
    // Arms the detector directly, so the test does not need to pour and finish a drink first.
    gameplay->CanShake();
    EXPECT_TRUE(detector->canShake);
    EXPECT_TRUE(hint->activeSelf());
    Frames(30);
    rec->events.clear();

    StateWater stateAtReport = StateWater::None;
    // Keeps the state of the liquid at the time of the report; a report sent before the restart
    // would not find the new state.
    rec->onEvent = [&](std::string_view e) {
        if (e == "Log_Make_Boba") stateAtReport = water->stateWater;
    };
    // 3 g sideways is above the global detector's limit of 2 g, so a single frame is enough.
    Accelerate(3.0f, -1.0f);
    Frames(1);

    EXPECT_FALSE(detector->canShake);
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_EQ(water->stateWater, c.state);
    EXPECT_EQ(stateAtReport, c.state) << "reported after the restart";
    EXPECT_EQ(Count("spawn"), 0) << "the same liquid body is used again";
    EXPECT_EQ(gameplay->indexTeaCurrent, 8);
    // True after a start by button and false after a remake, in step with the methods drink_button
    // and shake_remake in the reports.
    EXPECT_FALSE(gameplay->drinkButtonTrue);
    EXPECT_EQ(gameplay->modePlayNormal, !c.diy);
    std::vector<std::string> panel;
    for (const Event& e : rec->events)
        if (e.name.starts_with("Show") || e.name.starts_with("Hide")) panel.push_back(e.name);
    EXPECT_EQ(panel, c.panel);
    ASSERT_EQ(rec->makeReports.size(), 1u);
    EXPECT_EQ(rec->makeReports[0].mode, c.mode);
    EXPECT_EQ(rec->makeReports[0].tea, 8);
    EXPECT_EQ(rec->makeReports[0].method, "shake_remake");

    // A jump to the other side is 6 g wide, yet it does nothing because the first shake disarmed
    // the detector.
    Accelerate(-3.0f, -1.0f);
    Frames(10);
    EXPECT_EQ(rec->makeReports.size(), 1u) << "one remake per arming";
}

INSTANTIATE_TEST_SUITE_P(
    GameplayManager, RemakeTest,
    ::testing::Values(
        RemakeCase{"Normal", false, ModePlay::Play, StateWater::Fill, {}},
        RemakeCase{"Diy", true, ModePlay::Diy, StateWater::TouchAndFill, {"ShowPanelCanHide", "ShowStep2"}}),
    [](const auto& test) { return std::string(test.param.name); });

// Goes the whole way without arming by hand: the end of the first drink arms the detector, a shake
// restarts the same tea, and the second drink gets its own report.
TEST_F(GameplayManagerTest, ARemadeDrinkEndsAsAShakeRemakeOfTheSameTea) {
    gameplay->StartGame(7);
    ASSERT_NO_FATAL_FAILURE(FillToTheTop());
    ASSERT_NO_FATAL_FAILURE(DrinkToTheEnd());
    Accelerate(0.0f, -1.0f);
    // Waits past the three-second clean-up, so that it cannot take the topping added to the remade
    // drink.
    Frames(60 * 4);
    Accelerate(3.0f, -1.0f);
    Frames(1);
    Accelerate(0.0f, -1.0f);
    AddToppings(1, 2);
    ASSERT_NO_FATAL_FAILURE(FillToTheTop());
    ASSERT_NO_FATAL_FAILURE(DrinkToTheEnd());

    ASSERT_EQ(rec->endReports.size(), 2u);
    EXPECT_EQ(rec->endReports[1].tea, 7);
    EXPECT_EQ(rec->endReports[1].method, "shake_remake");
    EXPECT_EQ(rec->endReports[1].complete, "true");
    EXPECT_EQ(rec->endReports[1].counts, Counts({{2, 1}}));
}

}  // namespace
}  // namespace gameplaytest
