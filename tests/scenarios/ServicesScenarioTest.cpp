// Sessions around the game: interstitial pacing, app-open ads, rewards, the remote configuration
// and reminders, played through the scenario runner on the real scene and its service stand-ins.
#include "tests/scenarios/ScenarioHarness.h"

namespace scenariotest {
namespace {

// Reduces trace records to their placement names, in trace order, so that a test can compare a
// whole session with one list. The parameters are searched as text, not parsed:
// [["_placement","ButtonNext"]] gives ButtonNext.
std::vector<std::string> Placements(const std::vector<TraceRecord>& shows) {
    std::vector<std::string> out;
    for (const TraceRecord& r : shows) {
        const std::string& p = r["parameters"];
        const auto key = p.find("[\"_placement\",\"");
        // The 15 is the length of the searched text, so the cut starts at the name and ends before
        // the next quote. A record without a placement adds its whole parameter text instead,
        // which keeps the list as long as the input and makes a mismatch readable.
        out.push_back(key == std::string::npos ? p : p.substr(key + 15, p.find('"', key + 15) - key - 15));
    }
    return out;
}

// The requests fall at 2, 11, 18, 36 and 47 s, the video at 26 s and its reward at 31 s. A skipped
// request must not restart the interval: 18 s is 16 s after the show at 2 s, but just 7 s after
// the request skipped at 11 s. If the video did not restart it, the request at 36 s would show, 18
// s after the last interstitial.
TEST_F(ScenarioTest, InterstitialsArePacedAndARewardedVideoRestartsTheInterval) {
    ASSERT_TRUE(Play(R"(seconds 2
interstitial StartNormalMode    # nothing full-screen yet: shows
seconds 9
interstitial ButtonNext         # 9 s after the last: inside the 15 s interval
seconds 7
interstitial ButtonNext         # 16 s after: shows
seconds 8
reward video UnlockTopping      # restarts the interval, and so does its reward 5 s later
seconds 10
interstitial ButtonBackToMain   # 5 s after the reward: skipped
seconds 11
interstitial SelectTopping      # 16 s after the reward: shows
seconds 1
)"));
    const auto shows = Where("analytics_event", "event", "show_interstitial_ads");
    EXPECT_EQ(Placements(shows),
              (std::vector<std::string>{"StartNormalMode", "ButtonNext", "SelectTopping"}));
    // The calls to the ad service are counted apart from the analytics event, so an event without
    // a show, or a show without its event, fails the test.
    EXPECT_EQ(Of("ads_show_interstitial").size(), 3u);
    const auto total = Where("user_property", "name", "Total_Inter_Ads");
    ASSERT_EQ(total.size(), 3u);
    // The property is a running count padded to four digits, so the last of the three writes reads
    // 0003.
    EXPECT_EQ(total.back()["value"], "0003");
    const auto shown = Where("analytics_event", "event", "interstitial_ads_success");
    EXPECT_EQ(shown.size(), 3u) << "each shown interstitial reports its display";
    EXPECT_EQ(Where("user_property", "name", "Total_Reward_Ads").size(), 1u);
}

// The requests come at 2, 24 and 26 s. Counted from -15 that makes 17, 39 and 41 s, and 41 is the
// first above 40. With the 15 s interval the request at 2 s would already have shown.
TEST_F(ScenarioTest, ARemoteIntervalOfFortySecondsHoldsInterstitialsBack) {
    ASSERT_TRUE(Play(R"(remote value TIME_SHOWINTERTITIAL_NOT_SHOWINTERTITIAL 40
seconds 2
interstitial StartNormalMode    # 17 s after the start clock's -15: inside 40 s
seconds 22
interstitial StartNormalMode    # 39 s: still inside
seconds 2
interstitial StartNormalMode    # 41 s: shows
seconds 1
)"));
    const auto applied = First("pref_write", "key", "TIME_SHOWINTERTITIAL_NOT_SHOWINTERTITIAL");
    ASSERT_TRUE(applied);
    EXPECT_EQ((*applied)["int"], "40");
    const auto shows = Where("analytics_event", "event", "show_interstitial_ads");
    ASSERT_EQ(shows.size(), 1u);
    // 25 lies between the request held back at 24 s and the one shown at 26 s, so the check tells
    // them apart without depending on the exact frame.
    EXPECT_GT(shows[0].time(), 25.0);
}

TEST_F(ScenarioTest, TheRewardIsGrantedOnceThoughBothNotificationFamiliesReportIt) {
    // The reward comes 5 s into the video, so 7 s leave room for a second callback to turn up if
    // the two reports were both acted on.
    ASSERT_TRUE(Play("seconds 2\nreward video UnlockBG\nseconds 7\n"));
    const auto callbacks = Of("reward_callback");
    ASSERT_EQ(callbacks.size(), 1u);
    EXPECT_EQ(callbacks[0]["placement"], "UnlockBG");
    const auto result = Where("analytics_event", "event", "rewarded_ads_success");
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0]["parameters"], "[[\"result\",\"success\"],[\"_placement\",\"UnlockBG\"]]");
    EXPECT_EQ(Where("ads_notification", "event", "RewardedVideoAdRewardedEvent").size(), 1u);

    // Each Play starts a fresh trace, so the callback of the first run is not in the lists checked
    // here.
    ASSERT_TRUE(Play("ads rewarded closed\nseconds 2\nreward video UnlockBG\nseconds 7\n"));
    EXPECT_TRUE(Of("reward_callback").empty()) << "closed without the reward";
    EXPECT_TRUE(Where("analytics_event", "event", "rewarded_ads_success").empty());
}

// The first ad is on screen from 5.5 to 9.5 s and the pauses come at 12 and 26 s, so the second
// pause alone lies outside the interval.
TEST_F(ScenarioTest, AnAppOpenAdShowsAtTheEndOfLoadingAndOnAPauseChange) {
    ASSERT_TRUE(Play(R"(seconds 12            # the cup fills for 5.5 s, then the loaded ad shows
pause                 # 2.5 s after it closed: inside the interval, nothing
resume
seconds 14
pause                 # 16.5 s after: the reloaded ad shows
seconds 1
)"));
    const auto shows = Of("app_open_show");
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_NEAR(shows[0].time(), 5.5, 0.02);
    const auto closed = Where("app_open_notification", "event", "closed");
    ASSERT_FALSE(closed.empty());
    // Records in which the panel is not shown are dropped first, so the count below is of the
    // times the menu came up.
    std::vector<TraceRecord> menu;
    for (const TraceRecord& r : Where("screen", "screen", "MainPanel"))
        if (r["shown"] == "true") menu.push_back(r);
    ASSERT_EQ(menu.size(), 1u) << "the loading screen hands over once";
    // Equal times mean that the menu waits for the ad to close and then comes up at once, neither
    // under the ad nor a frame later.
    EXPECT_EQ(menu[0].time(), closed[0].time());
    const auto paid = Where("ad_revenue", "source", "admob_sdk");
    ASSERT_FALSE(paid.empty());
    EXPECT_EQ(paid[0]["revenue"], "1.5");
    EXPECT_EQ(paid[0]["currency"], "USD");
    EXPECT_EQ(Where("ads_pause", "paused", "true").size(), 2u) << "the ad SDK hears every pause";
}

// The first app-open ad shows at the end of loading (5.5 s) and is closed at 9.5 s; the next one
// loads by 11 s, and from 24.5 s a pause-state change may show it.
const std::string kSecondAppOpenAdOnScreen = "seconds 26\npause\nseconds 1\nresume\nframes 1\n";

TEST_F(ScenarioTest, NoInterstitialOpensOverAnAppOpenAd) {
    ASSERT_TRUE(Play(kSecondAppOpenAdOnScreen + "interstitial DrinkDone\nseconds 6\n"));
    ASSERT_EQ(Of("app_open_show").size(), 2u);
    const auto request = First("interstitial_request", "placement", "DrinkDone");
    ASSERT_TRUE(request);
    // This checks the set-up: the request must fall while the second app-open ad is still up, or
    // the refusal below would prove nothing.
    EXPECT_LT(request->time(), Where("app_open_notification", "event", "closed").back().time());
    EXPECT_EQ(Of("ads_show_interstitial").size(), 1u) << "the game asks: the pacing allows it";
    EXPECT_TRUE(Where("ads_notification", "event", "InterstitialAdShowSucceededEvent").empty());
    EXPECT_TRUE(Where("analytics_event", "event", "interstitial_ads_success").empty());
    const auto failed = Where("ads_notification", "event", "InterstitialAdShowFailedEvent");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_TRUE(First("log", "message",
                      "Ads: InterstitialAdShowFailedEvent, code: 524, description: Show failed: another "
                      "full-screen ad is on screen (app-open ad)"));
    const auto reload = Of("ads_load_interstitial").back();
    EXPECT_EQ(reload.frame(), failed[0].frame()) << "a failed show loads the next interstitial";
    // The unit is compared, instead of expecting no revenue at all, because other ad units may
    // have paid during the session.
    for (const TraceRecord& r : Where("ad_revenue", "source", "ironsource_sdk"))
        EXPECT_NE(r["unit"], "interstitial");
}

// Leaving and coming back in one frame asks twice for the same ad before it is on screen.
TEST_F(ScenarioTest, APauseAndAResumeInOneFramePresentTheAdOnceAndItPaysOnce) {
    // No line between the pause and the resume lets a frame run, so both changes reach the game in
    // the same frame. The 6 s after them outlast the ad, which stays up for 4 s.
    ASSERT_TRUE(Play("seconds 26\npause\nresume\nseconds 6\n"));
    EXPECT_EQ(Of("app_open_show").size(), 3u) << "the loading screen's, then two in one frame";
    // Three show calls give two openings: the surplus call is answered with a failure and opens
    // nothing, so the closings and payments below stay at two as well.
    EXPECT_EQ(Where("app_open_notification", "event", "opened").size(), 2u);
    const auto failed = Where("app_open_notification", "event", "failed");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0]["message"], "The ad has already been shown.");
    EXPECT_EQ(Where("app_open_notification", "event", "closed").size(), 2u);
    EXPECT_EQ(Where("ad_revenue", "source", "admob_sdk").size(), 2u) << "one report per presentation";
}

// The second request is turned down by the game itself, with a log line and without a call to the
// ad service. That differs from the app-open case above, where the surplus call reaches the
// service and fails there.
TEST_F(ScenarioTest, TwoRewardedRequestsInOneFrameShowOneVideo) {
    ASSERT_TRUE(Play("seconds 2\nreward video UnlockTopping\nreward video UnlockBG\nseconds 7\n"));
    EXPECT_EQ(Of("ads_show_rewarded_video").size(), 1u);
    EXPECT_TRUE(First("log", "message", "Ads: no rewarded video available"));
    EXPECT_EQ(Of("reward_callback").size(), 1u);
    EXPECT_EQ(Where("ads_notification", "unit", "rewarded_video").size(), 1u) << "one impression";
}

// Before the menu (5.5 s at the earliest) nothing else asks for a banner.
TEST_F(ScenarioTest, ABannerDestroyedOrFailingWhileItLoadsNeverAppearsNorPays) {
    struct Case {
        const char* label;
        std::string text;
        // Selects the expected outcome: a failed load must leave its event and its log line, a
        // banner destroyed while loading must leave neither.
        bool loadFails;
    };
    // Both scripts end at about 4 s, before the menu can ask for its own banner, so the single
    // load counted below is the one the script caused.
    const Case cases[] = {
        {"destroyed while loading", "seconds 1\nbanner show\nframes 1\nbanner hide\nseconds 3\n", false},
        {"load fails", "ads banner load-fails\nseconds 1\nbanner show\nseconds 3\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(Play(c.text));
        EXPECT_EQ(Of("ads_load_banner").size(), 1u) << "no retry";
        EXPECT_TRUE(Where("ads_notification", "unit", "banner").empty());
        EXPECT_TRUE(Where("ad_revenue", "unit", "banner").empty());
        EXPECT_EQ(Where("ads_notification", "event", "BannerAdLoadFailedEvent").size(),
                  c.loadFails ? 1u : 0u);
        EXPECT_EQ(First("log", "message",
                        "Ads: I got BannerAdLoadFailedEvent, code: 509, description: No ads to show")
                      .has_value(),
                  c.loadFails);
    }
    // The later ads line replaces the earlier one, so this load succeeds. The paid banner also
    // shows that the empty lists above are not empty merely because banners are never recorded.
    ASSERT_TRUE(Play("ads banner load-fails\nads banner loads\nseconds 1\nbanner show\nseconds 2\n"));
    EXPECT_EQ(Where("ad_revenue", "unit", "banner").size(), 1u) << "loads work again";
}

// The service would show an event sent before collection is on as dropped: the game sends none.
TEST_F(ScenarioTest, NoAnalyticsEventIsSentBeforeCollectionIsOn) {
    // The same session is played with a working start-up and with one that fails on its
    // dependencies. The interstitial is requested before any time has passed, the earliest moment
    // at which an event could slip out.
    for (const std::string setup : {"", "analytics dependencies UnavailableMissing\n"}) {
        SCOPED_TRACE(setup.empty() ? "before the start-up" : "the start-up failed");
        ASSERT_TRUE(Play(setup + "interstitial StartNormalMode\nseconds 12\ntap ButtonPlay\nseconds 1\n"));
        // The streamed text is evaluated just when the check fails, so the index 0 is not reached
        // while the list is empty.
        EXPECT_TRUE(Of("analytics_event_dropped").empty()) << Of("analytics_event_dropped")[0]["event"];
        // Events must arrive after a normal start-up and must be missing after a failed one.
        // Without this the check above would also pass for a game that sends nothing.
        EXPECT_EQ(Of("analytics_event").empty(), !setup.empty());
    }
}

TEST_F(ScenarioTest, AThrottledFetchAppliesNothing) {
    ASSERT_TRUE(Play("remote fetch throttled\nremote value INDEX_FIRST_TEA 2\nseconds 3\n"));
    bool throttled = false;
    // The message goes on with a time, so its beginning alone is compared.
    for (const TraceRecord& r : Of("log"))
        throttled = throttled || r["message"].rfind("Fetch throttled until ", 0) == 0;
    EXPECT_TRUE(throttled);
    EXPECT_FALSE(First("pref_write", "key", "INDEX_FIRST_TEA"));
    // The script gives no value for this key, so the check covers the settings it leaves alone as
    // well as the one it changes.
    EXPECT_FALSE(First("pref_write", "key", "TIME_SHOWINTERTITIAL_NOT_SHOWINTERTITIAL"));
}

// Each pause schedules a batch and the resume between them clears the first one: six days of two
// reminders make 12, seven days make 14.
TEST_F(ScenarioTest, RemindersAreScheduledForTheComingDaysAndClearedOnReturn) {
    ASSERT_TRUE(Play(R"(date 2026-12-24 21:30
pause
resume
date 2026-12-26 08:00
pause
)"));
    const auto scheduled = Of("notification_scheduled");
    ASSERT_EQ(scheduled.size(), 12u + 14u);
    // At 21:30 both of today's times have passed: six days from tomorrow at 09:00 and 21:00.
    EXPECT_EQ(scheduled[0]["delivery"], "2026-12-25 09:00:00");
    EXPECT_EQ(scheduled[1]["delivery"], "2026-12-25 21:00:00");
    // Index 11 is the last of the first batch: the sixth day counted from the 25th is the 30th.
    EXPECT_EQ(scheduled[11]["delivery"], "2026-12-30 21:00:00");
    // At 08:00 today's 09:00 is still ahead: seven days, the first today.
    EXPECT_EQ(scheduled[12]["delivery"], "2026-12-26 09:00:00");
    // Index 25 is 12 + 13, the end of the second batch: the seventh day counted from 26 December
    // is 1 January, so the dates must carry over the year.
    EXPECT_EQ(scheduled[25]["delivery"], "2027-01-01 21:00:00");
    for (const TraceRecord& r : scheduled) {
        EXPECT_EQ(r["group"], "DefaultChannel");
        EXPECT_EQ(r["small_icon"], "icon_0");
        EXPECT_EQ(r["large_icon"], "icon_1");
    }
    // The script ends on a pause, so the second batch of 14 is still pending and the cancelled
    // count is that of the first.
    const auto cancelled = Where("notifications_cancelled", "count", "12");
    EXPECT_EQ(cancelled.size(), 1u) << "the return cancels the whole batch";
}

}  // namespace
}  // namespace scenariotest
