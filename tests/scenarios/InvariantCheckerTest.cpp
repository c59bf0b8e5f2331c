#include "app/scenario/InvariantChecker.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gameplay/GameplayManager.h"
#include "gameplay/Spaceship.h"
#include "platform/Physics2D.h"
#include "platform/Resources.h"
#include "scene/GameScene.h"
#include "tests/support/SceneGame.h"

namespace scenariotest {
namespace {

using Feed = std::function<void(InvariantChecker&)>;

void Counter(InvariantChecker& c, std::string_view key, std::optional<int> value) {
    c.OnCounterWrite(7, key, value);
}
void Ad(InvariantChecker& c, std::string event, std::string unit = {}) {
    services::ServiceFields fields{{"event", std::move(event)}};
    if (!unit.empty()) fields.emplace_back("unit", std::move(unit));
    c.OnService(7, "ads_notification", fields);
}
void AppOpen(InvariantChecker& c, std::string event) {
    c.OnService(7, "app_open_notification", {{"event", std::move(event)}});
}

// The rules the checker follows from the store's writes, the services' reports and the log, each
// fed a stream that keeps it and one that breaks it.
TEST(InvariantCheckerTest, TheRulesFollowedFromEventsTellAKeptOneFromABrokenOne) {
    struct Case {
        const char* what;
        Feed feed;
        const char* broken;  // the invariant that breaks, or none
    };
    const Case cases[] = {
        {"counters grow by one",
         [](InvariantChecker& c) {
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
        InvariantChecker checker({});
        checker.Enable();
        c.feed(checker);
        if (c.broken == nullptr) {
            EXPECT_FALSE(checker.failure()) << c.what << ": " << checker.failure()->detail;
        } else {
            ASSERT_TRUE(checker.failure()) << c.what;
            EXPECT_EQ(checker.failure()->invariant, c.broken) << c.what;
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
    Counter(checker, "LEVEL_START", 5);
    EXPECT_FALSE(checker.failure());
    checker.Enable();
    Counter(checker, "LEVEL_START", 6);  // followed from the write it did not check
    EXPECT_FALSE(checker.failure());
    checker.OnLog(3, platform::LogLevel::Error, "first");
    checker.OnLog(4, platform::LogLevel::Error, "second");
    ASSERT_TRUE(checker.failure());
    EXPECT_EQ(checker.failure()->frame, 3);
    EXPECT_NE(checker.failure()->detail.find("'first'"), std::string::npos);
}

}  // namespace
}  // namespace scenariotest
