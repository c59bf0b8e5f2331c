/*
 * Drives the liquid through pouring, drinking, draining and hold-to-fill, and checks its level,
 * the parts that follow the level and the calls it makes. A test starts a phase with FillWater,
 * TouchAndFill, DringWater or SetNone, or writes stateWater directly, then runs frames that step
 * the level and compare it with the state's threshold. The state, the body's height and the
 * velocity vFill are shared by the phases, so one phase starts from what the last one left. The
 * recording links keep the calls in order, and their onCall hook lets a test react inside the
 * liquid's own frame.
 */
#include "gameplay/WaterController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/SmartPool.h"
#include "tests/gameplay/WaterControllerFixture.h"

namespace watertest {
namespace {

using platform::Vector3;
using Names = std::vector<std::string>;

void ExpectPosition(Vector3 actual, Vector3 expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

// ---------------------------------------------------------------------------------------------
// Pouring a tea

TEST_F(WaterControllerTest, BeforeAnyTeaThePictureIsTakenAndNothingMoves) {
    EXPECT_EQ(water->spriteWater.get(), maskRenderer);
    EXPECT_EQ(water->stateWater, StateWater::None);

    // Every state with an empty cup: the frame step has nothing to work on.
    for (StateWater state :
         {StateWater::Fill, StateWater::Acceleration, StateWater::EndDring, StateWater::TouchAndFill}) {
        // Written directly, because no body has been taken yet: the step for each state must cope
        // with an empty zippyWater and leave the state as it is.
        water->stateWater = state;
        Frames(10);
        EXPECT_EQ(water->stateWater, state);
    }
    ExpectPosition(Mask().position(), kMaskStart);
    EXPECT_TRUE(links->calls.empty());
}

TEST_F(WaterControllerTest, ATeaComesFromThePoolUnderTheControllerWithItsPicture) {
    water->FillWater(1);

    EXPECT_EQ(water->stateWater, StateWater::Fill);
    EXPECT_EQ(links->Names(), Names{"PlaySoundEffect Fill"});
    EXPECT_EQ(maskRenderer->sprite, pictures[1]);
    ASSERT_TRUE(water->zippyWater);
    platform::SceneObject& body = Body().gameObject();
    EXPECT_EQ(body.name(), "Tea B_00");
    EXPECT_EQ(body.transform().parent(), &water->transform());
    EXPECT_TRUE(body.activeInHierarchy());
    // These are world coordinates. The controller stands at (1.5, 2.0), so using them as a local
    // position would put x at -11.76. The x value is minus half the 26.52 width.
    ExpectPosition(body.transform().position(), {-13.26f, -5.83f, 0.0f});
    EXPECT_EQ(water->boxCollider.get(), body.GetComponent<platform::BoxCollider2D>());
    ASSERT_NE(SmartPool::Instance(), nullptr);

    // The first frame replaces the spawn height of -5.83 with level - 8, about -5 for a body that
    // starts at level 3.
    Frames();
    EXPECT_FLOAT_EQ(body.transform().position().x, -13.26f);
    EXPECT_FLOAT_EQ(body.transform().position().y, Level() - 8.0f);
}

TEST_F(WaterControllerTest, ANewTeaSendsTheHeldBodyBackToThePool) {
    water->FillWater(0);
    Frames(120);
    platform::SceneObject* first = &Body().gameObject();

    water->FillWater(1);
    EXPECT_FALSE(first->activeSelf());
    // The returned body is detached as well as switched off, so it no longer moves with the
    // controller.
    EXPECT_FALSE(first->transform().IsChildOf(water->transform()));
    platform::SceneObject* second = &Body().gameObject();
    ASSERT_NE(second, first);
    EXPECT_FLOAT_EQ(second->transform().position().x, -13.26f);
    EXPECT_EQ(maskRenderer->sprite, pictures[1]);
    EXPECT_EQ(water->boxCollider.get(), second->GetComponent<platform::BoxCollider2D>());

    Frames();
    EXPECT_FLOAT_EQ(second->transform().position().x, -13.26f);
    EXPECT_FLOAT_EQ(second->transform().position().y, Level() - 8.0f);

    // The first tea again: the body that went back to the pool is the one that comes out.
    water->FillWater(0);
    EXPECT_EQ(&Body().gameObject(), first);
    EXPECT_TRUE(first->activeInHierarchy());
    EXPECT_FALSE(second->activeSelf());
}

TEST_F(WaterControllerTest, ATeaOutsideTheListChangesNoBody) {
    water->FillWater(0);
    Frames(30);
    platform::SceneObject* body = &Body().gameObject();
    // Counted before the bad requests, so an object created for a rejected index would be noticed
    // even if it never reached the cup.
    const std::size_t objects = game.scene().objectCount();
    water->listWater.push_back(nullptr);  // a slot whose liquid is not made yet

    // Index 3 is just past the three slots, 2 is the empty slot, and the others are negative or
    // far too large. -1 is left out because it stands for the body already in the cup, as the
    // refill tests use it.
    for (int index : {3, 2, -2, 1000, std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(index);
        water->FillWater(index);
        Frames();
        water->TouchAndFill(index);
        Frames();
        ASSERT_TRUE(water->zippyWater);
        EXPECT_EQ(&Body().gameObject(), body);
        EXPECT_TRUE(body->activeInHierarchy());
        EXPECT_EQ(water->boxCollider.get(), body->GetComponent<platform::BoxCollider2D>());
        EXPECT_EQ(maskRenderer->sprite, pictures[0]);
        EXPECT_EQ(game.scene().objectCount(), objects);
    }
}

TEST_F(WaterControllerTest, ATeaPouredWhileTheLiquidReportsIsTheOneThatFollowsTheLevel) {
    // The game answers the end of a drain by pouring the next tea, inside the liquid's frame.
    links->onCall = [this](std::string_view name) {
        if (name == "EndDring") water->FillWater(1);
    };
    water->FillWater(0);
    Frames(60);
    platform::SceneObject* first = &Body().gameObject();

    // SetNone starts the drain, and the level of 3.0 written next is already under its end mark of
    // 3.1. The very next frame therefore reports EndDring, and the hook pours tea 1 in the middle
    // of that frame.
    water->SetNone(false);
    Body().height = 3.0f;
    Frames();
    ASSERT_EQ(links->Count("EndDring"), 1);
    // Fill must survive the report: a None written after it would cancel the tea just poured.
    EXPECT_EQ(water->stateWater, StateWater::Fill);
    EXPECT_FALSE(first->activeSelf());
    ASSERT_NE(&Body().gameObject(), first);
    // The rest of that same frame has to place the new body and size the new collider. Handles
    // read before the report would still point at the ones now in the pool.
    EXPECT_FLOAT_EQ(Body().transform().position().y, Level() - 8.0f);
    EXPECT_FLOAT_EQ(water->boxCollider->size.y, Level() - 2.0f);
}

// ---------------------------------------------------------------------------------------------
// What follows the level

TEST_F(WaterControllerTest, BodyColliderBubblesAndPictureFollowTheLevel) {
    water->FillWater(0);
    Frames();
    // None takes no smoothing step, so the level stays exactly what each case writes.
    water->stateWater = StateWater::None;
    // Only x and z are compared with this start. The height is pinned at -10 in world units,
    // although the bubbles are a child of the body that moves with the level.
    const Vector3 bubblesStart = Bubbles().transform().position();

    struct Case {
        float level;
        bool bubbles;
    };
    // 10.0 and 10.001 lie on the two sides of the bubble threshold, and the closing 3.0 checks
    // that the bubbles switch off again.
    const Case cases[] = {{3.0f, false},   {7.5f, false}, {10.0f, false},
                          {10.001f, true}, {12.5f, true}, {3.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Body().height = c.level;
        Frames();
        EXPECT_EQ(Level(), c.level);

        const Vector3 body = Body().transform().position();
        EXPECT_FLOAT_EQ(body.x, -13.26f);
        EXPECT_FLOAT_EQ(body.y, c.level - 8.0f);
        EXPECT_FLOAT_EQ(body.z, 0.0f);

        // At level 7.5 the collider is 5.5 high with a vertical offset of -3.75; its width and
        // horizontal offset do not depend on the level.
        EXPECT_FLOAT_EQ(water->boxCollider->size.y, c.level - 2.0f);
        EXPECT_FLOAT_EQ(water->boxCollider->offset.y, -c.level / 2.0f);
        EXPECT_FLOAT_EQ(water->boxCollider->size.x, 1.0f);
        EXPECT_FLOAT_EQ(water->boxCollider->offset.x, 0.0f);

        // Bubbles rise from the bottom of the screen, only in a nearly full cup.
        EXPECT_EQ(Bubbles().activeSelf(), c.bubbles);
        ExpectPosition(Bubbles().transform().position(), {bubblesStart.x, -10.0f, bubblesStart.z});

        // The drink picture slides from -10.07 (empty cup) to -1.77 (full) in step with the level.
        const float pictureY = -10.07f + (c.level - 3.0f) * (8.3f / 9.5f);
        const Vector3 mask = Mask().position();
        EXPECT_FLOAT_EQ(mask.x, kMaskStart.x);
        EXPECT_NEAR(mask.y, pictureY, 1e-4f);
        // The mask started at z = 3, so this shows that the slide sets z to 0 while x keeps its
        // start value.
        EXPECT_FLOAT_EQ(mask.z, 0.0f);
    }
}

TEST_F(WaterControllerTest, FillingRisesToTheTopAndAllowsTiltingEveryFrameOnceNearlyFull) {
    water->FillWater(0);
    links->calls.clear();

    // These faults are counted and checked after the loop, so a broken rule does not print a
    // message for each of the 1200 frames.
    int misplacedBubbles = 0;
    int wrongCallFrames = 0;
    int fallingFrames = 0;
    float previous = Level();
    for (int n = 0; n < 60 * 20; ++n) {
        // Marks where this frame's calls begin in the list, so that they can be compared on their
        // own.
        const std::size_t before = links->calls.size();
        Frames();
        const float level = Level();
        if (level < previous) ++fallingFrames;
        previous = level;

        Names calls;
        for (std::size_t i = before; i < links->calls.size(); ++i) calls.push_back(links->calls[i].name);
        // The level only rises here, so "within 0.5 of the top" is "above 12".
        const Names expected = level > 12.0f ? Names{"StartAcceleration", "HidePanelCanHide"} : Names{};
        if (calls != expected) ++wrongCallFrames;

        EXPECT_EQ(Bubbles().activeSelf(), level > 10.0f);
        if (Bubbles().activeSelf() && std::fabs(Bubbles().transform().position().y + 10.0f) > 1e-5f)
            ++misplacedBubbles;
        ASSERT_EQ(water->stateWater, StateWater::Fill);
    }
    EXPECT_EQ(fallingFrames, 0);
    EXPECT_EQ(wrongCallFrames, 0);
    EXPECT_EQ(misplacedBubbles, 0) << "bubbles must sit at the bottom of the screen in every frame";
    // The level passes 12 after about 14 s, near frame 840, which leaves some 360 frames that each
    // make the call.
    EXPECT_GT(links->Count("StartAcceleration"), 5 * 60);
    EXPECT_GT(Level(), 12.4f);
    EXPECT_LE(Level(), 12.5f);
}

// ---------------------------------------------------------------------------------------------
// The smoothing

TEST(WaterSmoothDamp, LandsOnTheTargetInsteadOfOvershootingIt) {
    struct Case {
        float current, target, velocity, smoothTime;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 100.0f, 0.1f},   // rising too fast
        {1.0f, 0.0f, -100.0f, 0.1f},  // falling too fast
        {5.0f, 5.0f, 0.0f, 0.5f},     // already there
    };
    // In the first case the fixture's formula gives omega = 20 and k of about 0.717. The excess
    // velocity carries the value to about 1.24, past the target of 1, so the result is cut back to
    // 1 and the velocity drops to 0. Without that reset the next step would start by overshooting
    // again.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target);
        float velocity = c.velocity;
        EXPECT_EQ(WaterController::SmoothDamp(c.current, c.target, velocity, c.smoothTime, 1.0f / 60.0f),
                  c.target);
        EXPECT_EQ(velocity, 0.0f);
    }
}

// The controller's level frame by frame against the smoothing written out on its own, through
// a fill, a drink started as soon as the cup allows it, the drain, a hold-to-fill, a refill and
// a drain asked for by the game: one velocity throughout, never reset between states.
TEST_F(WaterControllerTest, OneVelocityCarriesTheLevelThroughEveryState) {
    LiquidModel model;
    int checked = 0;
    bool holding = false;  // whether this frame's hold-to-fill step raises the level
    auto frame = [&] {
        // Level and state are read before the frame because the step works from what it finds at
        // its start. A threshold crossed during the frame changes the state only for the next
        // step.
        const float level = Level();
        float expected = level;
        switch (water->stateWater) {
            case StateWater::None:
                break;
            case StateWater::Fill:
                expected = model.Step(level, 12.5f, 6.0f, kDt);
                break;
            case StateWater::Acceleration:
                // The target moves with the level and stays 0.1 or 0.2 below it, so drinking
                // settles at a steady pace instead of slowing down near an end point.
                expected = model.Step(level, level - (water->fasterDring ? 0.2f : 0.1f), 0.1f, kDt);
                break;
            case StateWater::EndDring:
                expected = model.Step(level, 3.0f, 0.5f, kDt);
                break;
            case StateWater::TouchAndFill:
                if (holding) expected = model.Step(level, level + 0.1f, 0.1f, kDt);
                break;
        }
        Frames();
        ++checked;
        // The comparison is exact, so a reset velocity or a changed order of operations shows in
        // the frame where it happens and cannot hide in a tolerance.
        ASSERT_EQ(Level(), expected) << "frame " << FrameCount();
        ASSERT_EQ(water->vFill, model.velocity) << "frame " << FrameCount();
    };
    // The condition runs before each frame and once more at the end, so it may also act, as the
    // one that repeats the drink request does. The failure check is needed because an ASSERT
    // inside frame leaves only that lambda.
    auto until = [&](const std::function<bool()>& done) {
        for (int n = 0; n < 60 * 60 && !done(); ++n) {
            frame();
            if (testing::Test::HasFatalFailure()) return;
        }
        ASSERT_TRUE(done());
    };

    water->FillWater(0);
    until([&] { return links->Count("StartAcceleration") > 0; });
    // The drink below starts while the liquid is still rising, so its first steps must work
    // against this velocity instead of starting from 0.
    const float rising = water->vFill;
    EXPECT_GT(rising, 0.0f);
    // Tilted as soon as allowed, half the drink at the faster pace; the rims are reported
    // between frames here.
    for (int n = 0; n < 120 && !HasFatalFailure(); ++n) {
        water->DringWater(-100.0f, -100.0f, n >= 60);
        frame();
    }
    until([&] {
        if (water->stateWater == StateWater::Acceleration) water->DringWater(-100.0f, -100.0f, false);
        return water->stateWater == StateWater::EndDring;
    });
    until([&] { return water->stateWater == StateWater::None; });
    // The drain ends below 3.1, before the level reaches its target of 3.0, so the velocity is not
    // zeroed and the hold-to-fill starts with a falling one.
    EXPECT_LT(water->vFill, 0.0f);

    // -1 keeps the body in the cup, so the level goes on from where the drain left it. The 90
    // frames held add less than 1.5 units and stay far from the end at 12.
    water->TouchAndFill(-1);
    game.platform.input.PointerDown({0.0f, 0.0f});
    holding = true;
    for (int n = 0; n < 90 && !HasFatalFailure(); ++n) frame();
    game.platform.input.PointerUp();
    holding = false;
    // With the pointer up, this frame must leave both the level and the velocity as they were.
    frame();

    water->FillWater(-1);
    for (int n = 0; n < 300 && !HasFatalFailure(); ++n) frame();
    // Emptied by the game halfway through a refill: the drain starts from the rising velocity.
    water->SetNone(false);
    until([&] { return water->stateWater == StateWater::None; });
    EXPECT_GT(checked, 1000);
}

// ---------------------------------------------------------------------------------------------
// Drinking

TEST_F(WaterControllerTest, AFinishedDrinkTurnsGravityDrainsAndAsksForAnInterstitialTwoSecondsLater) {
    // The drink's controller stops asking for drinks once the drain has ended.
    links->onCall = [this](std::string_view name) {
        // A cup still tilted would ask again in the next frame. None would turn to Acceleration,
        // and a level near 3.1 is already under 7.5, so a second drain and a second interstitial
        // would follow.
        if (name == "EndDring") tilt->mode = TiltDriver::Mode::Off;
    };
    FillAndSettle();
    // Set by hand, so that the false expected below shows the end of the drink clearing it.
    water->inTouch = true;

    const int drinking = DrinkToTheEnd();
    ASSERT_GT(drinking, 0);
    const std::int64_t drunk = FrameCount();
    EXPECT_EQ(links->Count("PlayAudioDrink Drink"), drinking)
        << "the drinking sound is asked for every frame";
    // The step that crosses 7.5 still asks for the drinking sound, and only then turns gravity.
    EXPECT_EQ(links->NamesIn(drunk), (Names{"PlayAudioDrink Drink", "ChangeGravity"}));
    EXPECT_EQ(links->Count("ChangeGravity"), 1);
    EXPECT_LT(Level(), 7.5f);
    // With this flag set, the coming drain ends with the shake, the sound and the interstitial;
    // without it a drain reports EndDring alone.
    EXPECT_TRUE(water->isDrinkEndTrue);
    EXPECT_FALSE(water->inTouch);

    // The cup is still tilted through the drain: those requests change nothing.
    links->calls.clear();
    ASSERT_GT(RunUntil([this] { return links->Count("EndDring") > 0; }), 0);
    // Copied, because the list may reallocate as later calls are recorded and a reference would
    // then dangle.
    const Call ended = links->calls.back();
    EXPECT_EQ(links->Names(), (Names{"CanShake", "PlaySoundEffect DrinkDone", "EndDring"}));
    EXPECT_EQ(water->stateWater, StateWater::None);
    EXPECT_FALSE(water->isDrinkEndTrue);
    // The drain stops at the first level under 3.1, so the liquid rests slightly above its target
    // of 3.0.
    EXPECT_LT(Level(), 3.1f);
    EXPECT_GT(Level(), 3.0f);

    // Two seconds at 60 frames a second are 120 frames: the request must be absent after 119 and
    // present after one more.
    Frames(119);
    EXPECT_EQ(links->Count("ShowInter DrinkDone"), 0);
    Frames();
    ASSERT_EQ(links->Count("ShowInter DrinkDone"), 1);
    const Call* inter = links->First("ShowInter DrinkDone");
    EXPECT_EQ(inter->frame - ended.frame, 120);
    EXPECT_NEAR(inter->time - ended.time, 2.0, 1e-5);
    Frames(600);
    EXPECT_EQ(links->Count("ShowInter DrinkDone"), 1);
    EXPECT_EQ(links->Count("CanShake"), 1);
}

TEST_F(WaterControllerTest, TheCupDrinksOnlyWhileARimIsBelowTheSurfaceByTheMargin) {
    water->FillWater(0);
    Frames();
    const float surface = Body().transform().position().y;
    // A rim exactly 1.3 under the surface does not count. The next float below it is the smallest
    // change that must start a drink.
    const float edge = surface - 1.3f;
    const float below = std::nextafter(edge, -1000.0f);
    const float above = surface + 2.0f;

    struct Case {
        StateWater before;
        float left, right;
        bool faster;
        StateWater after;
        bool fasterAfter;
    };
    // One low rim is enough to drink. The first row also shows that the pace is stored when the
    // rims are too high for a drink to start.
    const Case cases[] = {
        {StateWater::Fill, edge, edge, true, StateWater::None, true},
        {StateWater::Fill, below, above, false, StateWater::Acceleration, false},
        {StateWater::TouchAndFill, above, below, true, StateWater::Acceleration, true},
        {StateWater::Acceleration, above, above, false, StateWater::None, false},
        {StateWater::None, below, below, true, StateWater::Acceleration, true},
        // While the drink drains nothing the cup reports counts, not even the pace.
        {StateWater::EndDring, below, below, true, StateWater::EndDring, false},
        {StateWater::EndDring, above, above, true, StateWater::EndDring, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "from state " << static_cast<int>(c.before) << " rims " << c.left << ", " << c.right);
        water->stateWater = c.before;
        // Cleared first, so that the draining rows can tell an ignored request from one that
        // stored true.
        water->fasterDring = false;
        water->DringWater(c.left, c.right, c.faster);
        EXPECT_EQ(water->stateWater, c.after);
        EXPECT_EQ(water->fasterDring, c.fasterAfter);
    }
}

TEST_F(WaterControllerTest, TiltingBackPausesTheDrinkAndTiltingAgainResumesWithTheSameVelocity) {
    FillAndSettle();
    tilt->mode = TiltDriver::Mode::Tilted;
    // A second of drinking takes less than one unit off a full cup, so the level is still far
    // above 7.5, where the drink would end.
    Frames(60);
    ASSERT_EQ(water->stateWater, StateWater::Acceleration);
    const float velocity = water->vFill;
    const float level = Level();
    ASSERT_LT(velocity, 0.0f);

    tilt->mode = TiltDriver::Mode::Upright;
    const int sounds = links->Count("PlayAudioDrink Drink");
    Frames(30);
    EXPECT_EQ(water->stateWater, StateWater::None);
    EXPECT_EQ(Level(), level);
    // Pausing keeps the velocity instead of zeroing it, although the level does not move during
    // these frames.
    EXPECT_EQ(water->vFill, velocity);
    EXPECT_EQ(links->Count("PlayAudioDrink Drink"), sounds);

    // Seeded with the velocity from before the pause: a restart from 0 would give another first
    // level, and the checks below are exact.
    LiquidModel model{velocity};
    const float expected = model.Step(level, level - 0.1f, 0.1f, kDt);
    tilt->mode = TiltDriver::Mode::Tilted;
    Frames();
    EXPECT_EQ(water->stateWater, StateWater::Acceleration);
    EXPECT_EQ(Level(), expected);
    EXPECT_EQ(water->vFill, model.velocity);
}

TEST_F(WaterControllerTest, SetNoneWithTheCupEmptiedEndsTheDrainTheNextFrame) {
    struct Case {
        bool drinkTrue;
        Names calls;
        int interstitials;
    };
    // The third row repeats the first to show that neither the flag nor a pending interstitial
    // from the finished drink reaches the next drain.
    const Case cases[] = {
        {false, {"EndDring"}, 0},
        {true, {"CanShake", "PlaySoundEffect DrinkDone", "EndDring"}, 1},
        {false, {"EndDring"}, 0},
    };
    water->FillWater(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drinkTrue);
        water->FillWater(-1);
        Frames(30);
        links->calls.clear();

        water->SetNone(c.drinkTrue);
        EXPECT_EQ(water->stateWater, StateWater::EndDring);
        // 3.0 is already under 3.1, and the velocity left from filling lifts it by far less than
        // the 0.1 between them, so the drain ends in this frame.
        Body().height = 3.0f;
        Frames();
        EXPECT_EQ(water->stateWater, StateWater::None);
        EXPECT_EQ(links->Names(), c.calls);
        EXPECT_FALSE(water->isDrinkEndTrue);
        // Three seconds outlast the two-second wait, so an interstitial that was started has been
        // shown by now.
        Frames(180);
        EXPECT_EQ(links->Count("ShowInter DrinkDone"), c.interstitials);
    }
}

TEST_F(WaterControllerTest, AnotherFillAfterADrinkRefillsTheSameBody) {
    links->onCall = [this](std::string_view name) {
        if (name == "EndDring") tilt->mode = TiltDriver::Mode::Off;
    };
    FillAndSettle(1);
    ASSERT_GT(DrinkToTheEnd(), 0);
    ASSERT_GT(RunUntil([this] { return links->Count("EndDring") > 0; }), 0);
    platform::SceneObject* body = &Body().gameObject();
    EXPECT_NEAR(Level(), 3.0f, 0.1f);
    links->calls.clear();

    water->FillWater(-1);
    EXPECT_EQ(water->stateWater, StateWater::Fill);
    EXPECT_EQ(links->Names(), Names{"PlaySoundEffect Fill"});
    EXPECT_EQ(&Body().gameObject(), body);
    EXPECT_EQ(maskRenderer->sprite, pictures[1]);

    // The level climbs from about 3 towards 12.5 and passes 12 after about 14 s, as a first fill
    // does. The small falling velocity left by the drain hardly changes that.
    const int frames = RunUntil([this] { return links->Count("StartAcceleration") > 0; });
    EXPECT_GT(frames, 13 * 60);
    EXPECT_LT(frames, 15 * 60);
    EXPECT_EQ(&Body().gameObject(), body);
    EXPECT_TRUE(body->activeInHierarchy());
}

// ---------------------------------------------------------------------------------------------
// Hold to fill

TEST_F(WaterControllerTest, HoldToFillRaisesTheLevelOnlyWhileThePointerIsHeld) {
    headless::ScriptedInput& input = game.platform.input;
    water->TouchAndFill(0);
    EXPECT_EQ(water->stateWater, StateWater::TouchAndFill);
    EXPECT_TRUE(links->calls.empty()) << "no pouring sound for hold-to-fill";
    ASSERT_TRUE(water->zippyWater);
    EXPECT_EQ(maskRenderer->sprite, pictures[0]);

    // Without a pointer the state alone must not raise the level, not even by a rounding step.
    Frames(30);
    EXPECT_EQ(Level(), 3.0f);
    EXPECT_TRUE(links->calls.empty());

    input.PointerDown({0.0f, 0.0f});
    // The frame that first sees the pointer already fills, so with the 29 that follow HideHand
    // comes 30 times.
    Frames();
    EXPECT_TRUE(water->inTouch);
    EXPECT_GT(Level(), 3.0f);
    Frames(29);
    EXPECT_EQ(links->Count("HideHand"), 30);
    const float held = Level();

    input.PointerUp();
    Frames();
    EXPECT_FALSE(water->inTouch);
    // Letting go stops the level at once, with no glide from the velocity it still has.
    EXPECT_EQ(Level(), held);
    Frames(30);
    EXPECT_EQ(Level(), held);

    // A tap: pressed and released before the same frame.
    input.PointerDown({0.0f, 0.0f});
    input.PointerUp();
    Frames();
    EXPECT_FALSE(water->inTouch);
    EXPECT_EQ(Level(), held);
    EXPECT_EQ(links->Count("HideHand"), 30);

    // The pointer stays down to the end of the test, so the closing frames also show that holding
    // does nothing once the state is None.
    input.PointerDown({0.0f, 0.0f});
    ASSERT_GT(RunUntil([this] { return water->stateWater == StateWater::None; }), 0);
    EXPECT_GT(Level(), 12.0f);
    EXPECT_EQ(links->Count("ShowStep3"), 1);
    EXPECT_EQ(links->calls.back().name, "ShowStep3");
    EXPECT_EQ(links->calls.back().frame, FrameCount());
    const float full = Level();
    Frames(60);
    EXPECT_EQ(Level(), full);
    EXPECT_EQ(links->Count("ShowStep3"), 1);
}

// ---------------------------------------------------------------------------------------------
// Thresholds, with time stopped so that the level the step sees is exactly the one set

TEST_F(WaterControllerTest, LevelsExactlyAtAThresholdDoNotCrossIt) {
    water->FillWater(0);
    Frames();
    // With a time step of 0 the smoothing has temp = 0 and k = 1 and returns the level it was
    // given, while the threshold checks and calls still run in each frame.
    game.scene().SetTimeScale(0.0f);

    struct Case {
        const char* what;
        StateWater state;
        bool touching;
        float level;
        StateWater after;
        Names calls;
    };
    const Case cases[] = {
        {"fill at 12.0", StateWater::Fill, false, 12.0f, StateWater::Fill, {}},
        {"fill above 12.0",
         StateWater::Fill,
         false,
         12.001f,
         StateWater::Fill,
         {"StartAcceleration", "HidePanelCanHide"}},
        {"drink at 7.5",
         StateWater::Acceleration,
         false,
         7.5f,
         StateWater::Acceleration,
         {"PlayAudioDrink Drink"}},
        {"drink below 7.5",
         StateWater::Acceleration,
         false,
         7.499f,
         StateWater::EndDring,
         {"PlayAudioDrink Drink", "ChangeGravity"}},
        {"drain at 3.1", StateWater::EndDring, false, 3.1f, StateWater::EndDring, {}},
        {"drain below 3.1", StateWater::EndDring, false, 3.099f, StateWater::None, {"EndDring"}},
        {"hold at 12.0", StateWater::TouchAndFill, true, 12.0f, StateWater::TouchAndFill, {"HideHand"}},
        {"hold above 12.0",
         StateWater::TouchAndFill,
         true,
         12.001f,
         StateWater::None,
         {"HideHand", "ShowStep3"}},
        {"bubbles at 10.0", StateWater::None, false, 10.0f, StateWater::None, {}},
        {"bubbles above 10.0", StateWater::None, false, 10.001f, StateWater::None, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        water->stateWater = c.state;
        // Written directly, since this test presses no pointer.
        water->inTouch = c.touching;
        // The row that ends a drink sets this flag. Left on, it would make the later drain row
        // report CanShake and the sound before EndDring.
        water->isDrinkEndTrue = false;
        Body().height = c.level;
        links->calls.clear();
        Frames();
        EXPECT_EQ(Level(), c.level);
        EXPECT_EQ(water->stateWater, c.after);
        EXPECT_EQ(links->Names(), c.calls);
        EXPECT_EQ(Bubbles().activeSelf(), c.level > 10.0f);
    }
}

// ---------------------------------------------------------------------------------------------
// How long things take at 60 frames a second

enum class Phase { Fill, Drink, DrinkFaster, Drain, HoldToFill };

struct TimingCase {
    const char* name;
    Phase phase;
    double seconds;
    int toleranceFrames;
};

void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << c.name;
}

class WaterTimingTest : public WaterControllerTest, public testing::WithParamInterface<TimingCase> {
protected:
    // Counts the frames of the phase alone; those needed to reach its start are run first and left
    // out. The result is -1 when the phase, or a drink that must come before it, does not end
    // within the limit.
    int Measure(Phase phase) {
        switch (phase) {
            case Phase::Fill:
                water->FillWater(0);
                return RunUntil([this] { return Level() >= 12.0f; });
            case Phase::Drink:
                // A settled cup stands close to 12.5, so the drink covers about 5 units before it
                // ends below 7.5.
                FillAndSettle();
                return DrinkToTheEnd(false);
            case Phase::DrinkFaster:
                FillAndSettle();
                return DrinkToTheEnd(true);
            case Phase::Drain:
                FillAndSettle();
                if (DrinkToTheEnd(false) < 0) return -1;
                // FillAndSettle emptied the call list, so the first EndDring found belongs to this
                // drain.
                return RunUntil([this] { return links->Count("EndDring") > 0; });
            case Phase::HoldToFill:
                water->TouchAndFill(0);
                game.platform.input.PointerDown({0.0f, 0.0f});
                return RunUntil([this] { return links->Count("ShowStep3") > 0; });
        }
        return -1;
    }
};

TEST_P(WaterTimingTest, TakesAboutTheIntendedTime) {
    const TimingCase& c = GetParam();
    const int frames = Measure(c.phase);
    RecordProperty("frames", frames);
    // A phase that never ended gives -1 and stops here, before it is compared as a duration.
    ASSERT_GT(frames, 0);
    // Seconds turn into frames at 60 a second: a drink of 5.5 s is 330 frames, and a tolerance of
    // 5 accepts 325 to 335.
    EXPECT_NEAR(frames, c.seconds * 60.0, c.toleranceFrames)
        << frames << " frames = " << frames / 60.0 << " s";
}

// Drinking and hold-to-fill both chase a target 0.1 (or 0.2) ahead of the level with 0.1 s of
// smoothing, which settles at about 0.915 (or 1.83) units a second: 5 units of drink take about
// 5.5 s, the 9 units of a hold-to-fill a little under 10 s.
INSTANTIATE_TEST_SUITE_P(Water, WaterTimingTest,
                         testing::Values(TimingCase{"FillToTwelve", Phase::Fill, 14.0, 5},
                                         TimingCase{"Drink", Phase::Drink, 5.5, 5},
                                         TimingCase{"DrinkFaster", Phase::DrinkFaster, 2.7, 5},
                                         TimingCase{"Drain", Phase::Drain, 1.4, 5},
                                         TimingCase{"HoldToFill", Phase::HoldToFill, 10.0, 15}),
                         [](const testing::TestParamInfo<TimingCase>& param) { return param.param.name; });

// The interstitial waits on the game clock: slowing time slows it too.
class WaterInterstitialTest : public WaterControllerTest, public testing::WithParamInterface<float> {};

TEST_P(WaterInterstitialTest, WaitsTwoSecondsOfGameTime) {
    links->onCall = [this](std::string_view name) {
        if (name == "EndDring") tilt->mode = TiltDriver::Mode::Off;
    };
    FillAndSettle();
    ASSERT_GT(DrinkToTheEnd(), 0);
    // Changed only after the drink, so the drain and the wait run on slowed time but the
    // preparation does not.
    game.scene().SetTimeScale(GetParam());
    ASSERT_GT(RunUntil([this] { return links->Count("EndDring") > 0; }), 0);
    const std::int64_t ended = FrameCount();
    ASSERT_GT(RunUntil([this] { return links->Count("ShowInter DrinkDone") > 0; }), 0);
    // At scale 0.5 each frame brings half as much game time, so the two seconds take 120 / 0.5 =
    // 240 frames instead of 120.
    EXPECT_EQ(FrameCount() - ended, static_cast<std::int64_t>(std::lround(120.0f / GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Water, WaterInterstitialTest, testing::Values(1.0f, 0.5f));

}  // namespace
}  // namespace watertest
