/*
 * Feeds hand-made events straight into an InvariantChecker, with no game running, and looks at the
 * failure it holds afterwards. Small helpers turn a counter write or an ad report into the call
 * the checker would get, all stamped with frame 7. A table pairs each stream of events with the
 * invariant it should break, and a separate test covers the time before the checks are enabled and
 * which of two failures is kept.
 */
#include "app/scenario/InvariantChecker.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace scenariotest
