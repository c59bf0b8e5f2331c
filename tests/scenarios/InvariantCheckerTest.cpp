#include "app/scenario/InvariantChecker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "ads/IronSourceDemoScript.h"
#include "app/scenario/ScenarioParser.h"
#include "app/scenario/ScenarioRunner.h"
#include "app/scenario/TraceWriter.h"
#include "gameplay/GameplayManager.h"
#include "gameplay/Spaceship.h"
#include "platform/EngineHost.h"
#include "platform/Physics2D.h"
#include "platform/Resources.h"
#include "platform/host/SceneObject.h"
#include "scene/GameScene.h"
#include "tests/support/SceneGame.h"

namespace scenariotest {
namespace {

using Feed = std::function<void(InvariantChecker&)>;

// An empty `value` stands for the deletion of the key.
void Counter(InvariantChecker& c, std::string_view key, std::optional<int> value) {
    c.OnCounterWrite(7, key, value);
}
// `unit` is added to the fields just when it is given; the impression event needs it, as a
// rewarded video counts as a full-screen ad there and a banner does not.
void Ad(InvariantChecker& c, std::string event, std::string unit = {}) {
    services::ServiceFields fields{{"event", std::move(event)}};
    if (!unit.empty()) fields.emplace_back("unit", std::move(unit));
    c.OnService(7, "ads_notification", fields);
}
// App-open ads report under a different notification from the other ads, so the checker has to
// join both streams to notice an overlap.
void AppOpen(InvariantChecker& c, std::string event) {
    c.OnService(7, "app_open_notification", {{"event", std::move(event)}});
}

// The rules the checker follows from the store's writes, the services' reports and the log, each
// fed a stream that keeps it and one that breaks it.
TEST(InvariantCheckerTest, TheRulesFollowedFromEventsTellAKeptOneFromABrokenOne) {
    // A null `broken` means the stream must pass; otherwise it names the one invariant expected to
    // fail.
    struct Case {
        const char* what;
        Feed feed;
        const char* broken;  // the invariant that breaks, or none
    };
    const Case cases[] = {
        {"counters grow by one",
         [](InvariantChecker& c) {
             // A counter starts from nothing, so its first write must be 1. The next case shows
             // the other side: a first write of 2 already counts as a skip.
             Counter(c, "LEVEL_START", 1);
             Counter(c, "LEVEL_START", 2);
             Counter(c, "TOTAL_DRINK", 1);
         },
         nullptr},
        {"a counter skips", [](InvariantChecker& c) { Counter(c, "TOTAL_SHOW_INTER_ADS", 2); }, "counters"},
        {"a counter goes back",
         [](InvariantChecker& c) {
             Counter(c, "LEVEL_START", 1);
             Counter(c, "LEVEL_START", 0);
         },
         "counters"},
        {"a counter deleted after it grew",
         [](InvariantChecker& c) {
             Counter(c, "TOTAL_DRINK", 1);
             Counter(c, "TOTAL_DRINK", std::nullopt);
         },
         "counters"},
        {"other keys are no counters",
         [](InvariantChecker& c) { Counter(c, "TIME_SHOWINTERTITIAL_NOT_SHOWINTERTITIAL", 40); }, nullptr},
        {"one full-screen ad after another",
         [](InvariantChecker& c) {
             // Each ad is closed before the next one opens. The cases below leave out the close,
             // which is what makes the second ad an overlap.
             Ad(c, "InterstitialAdShowSucceededEvent");
             Ad(c, "InterstitialAdClosedEvent");
             Ad(c, "ImpressionDataReadyEvent", "rewarded_video");
             Ad(c, "RewardedVideoAdClosedEvent");
             AppOpen(c, "opened");
             AppOpen(c, "closed");
         },
         nullptr},
        {"an app-open ad over an interstitial",
         [](InvariantChecker& c) {
             Ad(c, "InterstitialAdShowSucceededEvent");
             AppOpen(c, "opened");
         },
         "ads"},
        {"a rewarded video over an app-open ad",
         [](InvariantChecker& c) {
             AppOpen(c, "opened");
             Ad(c, "ImpressionDataReadyEvent", "rewarded_video");
         },
         "ads"},
        {"a banner's impression is no full-screen ad",
         [](InvariantChecker& c) {
             AppOpen(c, "opened");
             Ad(c, "ImpressionDataReadyEvent", "banner");
         },
         nullptr},
        {"the dependency check's error is expected",
         [](InvariantChecker& c) {
             // This error is tolerated for its text, while the warning after it passes whatever it
             // says.
             c.OnLog(7, platform::LogLevel::Error,
                     "Could not resolve all Firebase dependencies: UnavailableOther");
             c.OnLog(7, platform::LogLevel::Warning, "anything");
         },
         nullptr},
        {"any other error is not",
         [](InvariantChecker& c) { c.OnLog(7, platform::LogLevel::Error, "Topping 3 is not exist pool"); },
         "errors"},
    };
    for (const Case& c : cases) {
        // A fresh checker for each case keeps counters, open ads and a kept failure from leaking
        // into the next one. It must be enabled before the feed, or a broken rule would go
        // unnoticed.
        InvariantChecker checker({});
        checker.Enable();
        c.feed(checker);
        if (c.broken == nullptr) {
            EXPECT_FALSE(checker.failure()) << c.what << ": " << checker.failure()->detail;
        } else {
            ASSERT_TRUE(checker.failure()) << c.what;
            EXPECT_EQ(checker.failure()->invariant, c.broken) << c.what;
            // Frame 7 is the one the feeds pass in, so this shows that the failure carries the
            // frame of the event that caused it.
            EXPECT_EQ(checker.failure()->frame, 7) << c.what;
        }
    }
}

// The glass rule reads the scene after a frame: a topping in play out of the glass breaks it while
// the gravity rests, and not once the end of a drink has turned the gravity to tip them out, nor
// while it is one of the DIY toppings hidden until the shaken drink takes them back.
TEST(InvariantCheckerTest, AToppingOutOfTheGlassBreaksTheGlassRuleOnlyUntilTheGravityTurns) {
    struct Case {
        const char* what;
        platform::Vector2 where;  // in the cup's frame
        bool gravityTurned;
        bool hidden;
        const char* broken;
    };
    const Case cases[] = {
        {"on the floor", {0.0f, GameScene::kCupFloorY + 0.5f}, false, false, nullptr},
        {"just under the rim", {0.0f, GameScene::kCupRimY - 0.1f}, false, false, nullptr},
        {"over the rim", {0.0f, GameScene::kCupRimY + 0.5f}, false, false, "glass"},
        {"through a side", {GameScene::kCupRimHalfWidth + 0.2f, 0.0f}, false, false, "glass"},
        {"under the floor", {0.0f, GameScene::kCupFloorY - 0.2f}, false, false, "glass"},
        {"over the rim once the gravity turned", {0.0f, GameScene::kCupRimY + 0.5f}, true, false, nullptr},
        {"hidden over the rim", {0.0f, GameScene::kCupRimY + 0.5f}, false, true, nullptr},
    };
    for (const Case& c : cases) {
        SceneGame game;
        game.Build();
        game.Frames(1);
        GameplayManager& gameplay = *game.built.gameplay;
        gameplay.StartGame(7);
        gameplay.InputTopping(game.scene().resources().LoadTemplate("Topping/Topping 0/GameObject"), 0);
        game.Frames(1);
        // The cup on its side, so that its own frame is not the world's.
        Spaceship& cup = *game.built.cup;
        cup.transform().SetRotation(platform::Quaternion::AboutViewAxis(-90.0f));
        if (c.gravityTurned) gameplay.ChangeGravity();
        platform::SceneObject& topping = *gameplay.listTopping.front();
        topping.transform().SetPosition(cup.transform().TransformPoint({c.where.x, c.where.y, 0.0f}));
        topping.SetActive(!c.hidden);

        InvariantChecker checker({});
        checker.Attach(game.scene());
        checker.Enable();
        checker.AfterFrame(game.scene());
        if (c.broken == nullptr) {
            EXPECT_FALSE(checker.failure()) << c.what << ": " << checker.failure()->detail;
        } else {
            ASSERT_TRUE(checker.failure()) << c.what;
            EXPECT_EQ(checker.failure()->invariant, c.broken) << c.what;
            EXPECT_NE(checker.failure()->detail.find("'Topping 0_00'"), std::string::npos)
                << checker.failure()->detail;
        }
    }
}

TEST(InvariantCheckerTest, NothingFailsBeforeTheChecksAreOnAndTheFirstBreakIsKept) {
    InvariantChecker checker({});
    // As a first write, 5 would break the counter rule if the checks were on. It is still
    // remembered, which is why 6 is a valid next step.
    Counter(checker, "LEVEL_START", 5);
    EXPECT_FALSE(checker.failure());
    checker.Enable();
    Counter(checker, "LEVEL_START", 6);  // followed from the write it did not check
    EXPECT_FALSE(checker.failure());
    checker.OnLog(3, platform::LogLevel::Error, "first");
    checker.OnLog(4, platform::LogLevel::Error, "second");
    // The failure stays at frame 3 although frame 4 logs an error too, so a report points to where
    // things first went wrong. The detail quotes the logged message.
    ASSERT_TRUE(checker.failure());
    EXPECT_EQ(checker.failure()->frame, 3);
    EXPECT_NE(checker.failure()->detail.find("'first'"), std::string::npos);
}

void Show(platform::Scene& s, const char* screen, bool shown) {
    platform::SceneObject* o = s.FindObject(screen);
    ASSERT_NE(o, nullptr) << screen;
    o->SetActive(shown);
}

// The rules checked on the scene after every frame, each broken on purpose in the real game while
// a scenario plays with the checks on: the run stops at the frame after the plant, with the rule
// that caught it. The same session without a plant, and with one the rules allow, plays to its
// end: a rewarded video paid once, the loading screen giving way to the menu.
TEST(InvariantCheckerTest, AFaultPlantedInTheSceneIsCaughtTheFrameAfter) {
    // A drink pours behind the loading screen; the rewarded video opens at 2 s and pays its
    // reward at frame 421.
    constexpr const char* kSession =
        "app-open load fails no-fill\n"
        "check invariants\n"
        "start normal 7\n"
        "seconds 2\n"
        "reward video Topping_2\n"
        "seconds 6\n";
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    using Plant = std::function<void(platform::Scene&)>;
    struct Case {
        const char* what;
        std::int64_t frame;  // the plant goes in after this frame's checks
        Plant plant;
        const char* broken;  // the invariant that catches it, or none
        const char* detail;  // and the rule of it that does
    };
    const Case cases[] = {
        {"no plant", 0, nullptr, nullptr, nullptr},
        {"the loading screen giving way to the menu", 60,
         [](platform::Scene& s) {
             Show(s, "LoaddingPanel", false);
             Show(s, "MainPanel", true);
         },
         nullptr, nullptr},
        {"the menu shown over the loading screen", 60, [](platform::Scene& s) { Show(s, "MainPanel", true); },
         "screens", "exactly one full screen shown, got 2"},
        {"no full screen left", 60, [](platform::Scene& s) { Show(s, "LoaddingPanel", false); }, "screens",
         "exactly one full screen shown, got 0"},
        {"the loading screen straight to the gameplay screen", 60,
         [](platform::Scene& s) {
             Show(s, "LoaddingPanel", false);
             Show(s, "GameplayPanel", true);
         },
         "screens", "a switch the screen graph allows, got LoaddingPanel to GameplayPanel"},
        {"the shake screen over the menu", 60,
         [](platform::Scene& s) {
             Show(s, "LoaddingPanel", false);
             Show(s, "MainPanel", true);
             Show(s, "ShakePanel", true);
         },
         "screens", "the shake screen only over the gameplay screen, got it over MainPanel"},
        {"an object thrown to a position that is not a number", 60,
         [kNaN](platform::Scene& s) {
             s.FindObject("Background")->transform().SetPosition({kNaN, 0.0f, 0.0f});
         },
         "finite", "finite positions, got a non-finite one on 'Background'"},
        {"a gravity that is not a number", 60,
         [kNaN](platform::Scene& s) {
             s.physics().SetGravity({0.0f, kNaN});
         },
         "finite", "a finite gravity"},
        {"the rewarded video's reward paid a second time", 440,
         [](platform::Scene&) { IronSourceDemoScript::Instance()->callBackReward(); }, "rewards",
         "a reward paid at most once per rewarded video, got 2 paid for 1 granted"},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::optional<Scenario> scenario = ScenarioParser::Parse(kSession, "planted.txt", error);
        ASSERT_TRUE(scenario) << error;
        std::ostringstream ignored;
        TraceWriter writer(ignored);
        ScenarioRunner runner(SceneGame::Shipped(), writer);
        runner.SetFrameHook([&c](platform::Scene& s) {
            if (c.plant && s.time().frameCount == c.frame) c.plant(s);
            return true;
        });
        const bool played = runner.Run(*scenario, error);
        if (c.broken == nullptr) {
            EXPECT_TRUE(played) << c.what << ": " << error;
            EXPECT_EQ(runner.framesRun(), 481) << c.what << ": the whole session";
            continue;
        }
        EXPECT_FALSE(played) << c.what;
        ASSERT_TRUE(runner.failure()) << c.what;
        EXPECT_EQ(runner.failure()->invariant, c.broken) << c.what;
        EXPECT_NE(runner.failure()->detail.find(c.detail), std::string::npos)
            << c.what << ": " << runner.failure()->detail;
        EXPECT_EQ(runner.failure()->frame, c.frame + 1) << c.what;
        EXPECT_NE(error.find("invariant '" + std::string(c.broken) + "' failed"), std::string::npos)
            << c.what << ": " << error;
    }
}

}  // namespace
}  // namespace scenariotest
