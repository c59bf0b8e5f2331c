/*
 * Exercises the app-open ad manager inside a simulated game and checks when it loads, shows,
 * refuses and reports an ad. A test builds an AdsWorld, starts it, moves its clock with RunTo or
 * Frames, then reads the recorded entries, log lines, revenues and load counts. An ad is requested
 * by ShowAdIfAvailable, which takes a continuation for the loading screen, or by an engine pause
 * once canShowOpenAdsPauseGame is set. Both paths share the loaded ad, the canShowOpenAds flag and
 * the interval counted from lastTimeIntertisal, which other full-screen ads also affect.
 */
#include "ads/OpenAdsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "ads/IronSourceDemoScript.h"
#include "platform/Device.h"
#include "services/LocalAdNetwork.h"
#include "tests/ads/AdsWorld.h"

namespace {

using adstest::AdsWorld;
using Strings = std::vector<std::string>;

// Counts show requests, not ads that reached the screen: a show the SDK refuses or fails to
// present is counted too.
int Shows(const AdsWorld& w) {
    return static_cast<int>(w.Entries("app_open_show").size());
}

TEST(OpenAdsManagerTest, StartUpInitialisesAndLoadsWithoutWaitingForTheInitialisation) {
    AdsWorld w;
    w.Start();

    // The whole list is compared, so a load held back until initialisation finished, or requested
    // twice, would fail here.
    EXPECT_EQ(w.Entries("app_open_"),
              (Strings{"app_open_init",
                       "app_open_load unit=" + std::string(adstest::kAdUnit) + " orientation=portrait"}));
    EXPECT_FALSE(w.openAds->IsAdAvailable());

    w.RunTo(1.5);  // the load's latency
    ASSERT_TRUE(w.openAds->ad);
    // The load time is the starting point for the four-hour age limit, so it has to come from the
    // device's UTC clock.
    EXPECT_EQ(w.openAds->loadTime, w.game.platform.device.UtcNow());
    EXPECT_TRUE(w.openAds->IsAdAvailable());
}

TEST(OpenAdsManagerTest, TheLoadingScreenContinuesOnceTheShownAdIsClosed) {
    AdsWorld w;
    w.StartAndSettle();
    // A counter rather than a flag, so that a continuation run twice is noticed.
    int continued = 0;

    w.openAds->ShowAdIfAvailable([&continued] { ++continued; });

    EXPECT_EQ(Shows(w), 1);
    EXPECT_EQ(continued, 0);
    EXPECT_FALSE(w.openAds->isShowingAd) << "only the presented notification says it shows";

    w.game.Frames(1);  // presented, impression, paid at 2.125
    EXPECT_TRUE(w.openAds->isShowingAd);
    EXPECT_TRUE(w.HasLine("Displayed app open ad"));
    EXPECT_TRUE(w.HasLine("Recorded ad impression"));
    EXPECT_TRUE(w.HasLine("Received paid event. (currency: USD, value: 1500000"));
    ASSERT_EQ(w.game.platform.services.attribution.revenues().size(), 1u);
    const platform::AttributionAdRevenue& revenue = w.game.platform.services.attribution.revenues()[0];
    EXPECT_EQ(revenue.source, "admob_sdk");
    // The paid event carries 1500000 micro-units, and 1500000 / 1000000 = 1.5.
    EXPECT_EQ(revenue.revenue, 1.5);
    EXPECT_EQ(revenue.currency, "USD");
    EXPECT_EQ(revenue.adRevenueNetwork + revenue.adRevenueUnit + revenue.adRevenuePlacement, "");
    EXPECT_EQ(continued, 0);

    w.RunTo(6.125);  // closed by the player
    EXPECT_EQ(continued, 1);
    // The continuation is dropped once used; otherwise the close of a later ad, shown by a pause,
    // would run it again.
    EXPECT_FALSE(w.openAds->callBack_OpenAds_Success);
    EXPECT_TRUE(w.HasLine("Closed app open ad"));
    EXPECT_FALSE(w.openAds->ad);
    EXPECT_FALSE(w.openAds->isShowingAd);
    EXPECT_EQ(w.ads->lastTimeIntertisal, 6.125f) << "the close restarts the interval of all full-screen ads";
    // One load at start-up and one set off by the close.
    EXPECT_EQ(w.game.platform.services.appOpenAds.loads(), 2);

    // 23.875 seconds after the close, which is past the interval and leaves time for the second
    // load.
    w.RunTo(30.0);
    w.openAds->canShowOpenAdsPauseGame = true;
    w.game.engine.Pause(true);
    EXPECT_EQ(Shows(w), 2) << "the next ad loaded and shows on leaving the game";
    w.RunTo(40.0);
    EXPECT_EQ(continued, 1);
}

// The ad's age on the UTC clock, moved forward by hand.
TEST(OpenAdsManagerTest, AnAdShowsUntilItIsFourHoursOldAndIsNeverReplacedAfterwards) {
    using namespace std::chrono_literals;
    struct Case {
        const char* label;
        std::chrono::minutes age;
        bool shows;
    };
    // The limit is exclusive: 239 minutes still shows, 240 no longer does.
    for (const Case& c : {Case{"3 h 59 min", 3h + 59min, true}, Case{"exactly 4 h", 4h, false}}) {
        SCOPED_TRACE(c.label);
        AdsWorld w;
        w.StartAndSettle();
        const platform::UtcTime loaded = w.openAds->loadTime;
        // With a zero offset local time equals UTC, so the ad's age is exactly the case's value.
        w.game.platform.device.SetLocalTime(platform::LocalTime((loaded + c.age).time_since_epoch()), 0min);
        int continued = 0;

        w.openAds->ShowAdIfAvailable([&continued] { ++continued; });

        EXPECT_EQ(Shows(w), c.shows ? 1 : 0);
        EXPECT_EQ(continued, c.shows ? 0 : 1) << "with nothing to show the menu opens at once";
        // What follows concerns only the expired ad.
        if (c.shows) continue;
        w.openAds->canShowOpenAdsPauseGame = true;
        w.RunTo(30.0);
        w.game.engine.Pause(true);
        w.game.engine.Pause(false);
        EXPECT_EQ(Shows(w), 0);
        // A new load follows a close or a failed presentation. An expired ad is never shown, so it
        // reaches neither and the count stays at 1.
        EXPECT_EQ(w.game.platform.services.appOpenAds.loads(), 1);
        EXPECT_EQ(continued, 1);
    }
}

TEST(OpenAdsManagerTest, AFailedFirstLoadMeansNoAppOpenAdForTheWholeRun) {
    AdsWorld w;
    // Set before Start, because the only load is requested there.
    w.game.platform.services.appOpenAds.loadError = "No fill.";
    w.Start();
    w.RunTo(2.0);
    EXPECT_TRUE(w.HasLine("Failed to load the ad. (reason: No fill.)"));
    int continued = 0;

    w.openAds->ShowAdIfAvailable([&continued] { ++continued; });
    EXPECT_EQ(continued, 1);
    w.openAds->canShowOpenAdsPauseGame = true;

    // From here a load would succeed, so the missing shows below prove that none was requested.
    w.game.platform.services.appOpenAds.loadError.reset();
    for (const double at : {30.0, 300.0, 3000.0}) {
        w.RunTo(at);
        w.game.engine.Pause(true);
        w.game.engine.Pause(false);
    }
    EXPECT_EQ(Shows(w), 0);
    EXPECT_EQ(w.game.platform.services.appOpenAds.loads(), 1) << "no retry";
    EXPECT_EQ(continued, 1);
}

TEST(OpenAdsManagerTest, EitherPauseDirectionOffersAnAdOnceTheLoadingScreenIsDone) {
    struct Case {
        bool paused;
        bool loadingScreenDone;
        int shows;
    };
    // The loading-screen flag alone decides; the pause direction makes no difference. Each case
    // gets its own world, so no show or interval carries over.
    for (const Case& c :
         {Case{true, true, 1}, Case{false, true, 1}, Case{true, false, 0}, Case{false, false, 0}}) {
        SCOPED_TRACE(std::string(c.paused ? "leaving" : "coming back") +
                     (c.loadingScreenDone ? "" : ", loading screen not done"));
        AdsWorld w;
        w.StartAndSettle();
        w.openAds->canShowOpenAdsPauseGame = c.loadingScreenDone;

        w.game.engine.Pause(c.paused);

        EXPECT_EQ(Shows(w), c.shows);
    }
}

TEST(OpenAdsManagerTest, AnAdThatFailsToPresentStillContinuesTheLoadingScreenExactlyOnce) {
    AdsWorld w;
    w.game.platform.services.appOpenAds.presentError = "Internal error.";
    w.StartAndSettle();
    int continued = 0;

    w.openAds->ShowAdIfAvailable([&continued] { ++continued; });
    w.game.Frames(1);  // failed at 2.125

    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(w.HasLine("Failed to present the ad (reason: Internal error.)"));
    EXPECT_FALSE(w.openAds->ad);
    EXPECT_FALSE(w.openAds->isShowingAd);
    // A failed presentation restarts the interval just as a close does.
    EXPECT_EQ(w.ads->lastTimeIntertisal, 2.125f);
    EXPECT_EQ(w.game.platform.services.appOpenAds.loads(), 2);

    // The next ad fails too, once the interval allows it; the loading screen stays continued.
    w.openAds->canShowOpenAdsPauseGame = true;
    // The interval is 15 seconds: 2.125 + 15 = 17.125, and the ad is allowed only after that
    // moment.
    w.RunTo(17.25);
    w.game.engine.Pause(true);
    EXPECT_EQ(Shows(w), 2);
    w.RunTo(20.0);
    EXPECT_EQ(continued, 1);
    // Start-up, the first failure and the second failure each caused one load.
    EXPECT_EQ(w.game.platform.services.appOpenAds.loads(), 3);
}

// The pause that an interstitial itself causes must not bring an app-open ad on top of it; a
// return more than the interval after the interstitial was displayed does.
TEST(OpenAdsManagerTest, AnInterstitialHoldsAppOpenAdsBackUntilItsDisplayIsAnIntervalOld) {
    AdsWorld w;
    w.StartAndSettle();
    w.openAds->canShowOpenAdsPauseGame = true;

    w.ads->ShowInter("DrinkDone");
    // The interstitial is requested but not yet displayed, so no interval has started and the
    // request itself has to hold the ad back.
    w.game.engine.Pause(true);
    EXPECT_EQ(Shows(w), 0) << "the request itself";

    w.game.Frames(1);  // displayed at 2.125
    // With the flag true again, only the interval can refuse the next show. It runs from the
    // display: 2.125 + 15 = 17.125 is still refused, 17.25 is not.
    ASSERT_TRUE(w.openAds->canShowOpenAds);
    w.RunTo(17.125);
    w.game.engine.Pause(false);
    EXPECT_EQ(Shows(w), 0) << "exactly an interval after the display";

    w.RunTo(17.25);
    w.game.engine.Pause(false);
    EXPECT_EQ(Shows(w), 1);
}

TEST(OpenAdsManagerTest, ARewardedVideoClosedWithoutTheRewardBlocksAppOpenAdsUntilTheNextOutcome) {
    AdsWorld w;
    w.game.platform.services.adNetwork.rewardOutcome =
        services::LocalAdNetwork::RewardOutcome::ClosedWithoutReward;
    w.StartAndSettle();
    w.openAds->canShowOpenAdsPauseGame = true;
    w.ads->ShowVideoReward([] {}, "UnlockBG");

    // Far beyond the 15-second interval, so the refusal comes from canShowOpenAds, which does not
    // expire with time.
    w.RunTo(60.0);
    w.game.engine.Pause(true);
    w.game.engine.Pause(false);
    EXPECT_EQ(Shows(w), 0);
    EXPECT_FALSE(w.openAds->canShowOpenAds);

    // Displaying this interstitial sets canShowOpenAds again; the wait then ends after 60.125 + 15
    // = 75.125.
    w.ads->ShowInter("StartDIYMode");
    w.RunTo(75.25);  // an interval after the interstitial was displayed at 60.125
    w.game.engine.Pause(true);
    EXPECT_EQ(Shows(w), 1);
}

// Leaving the game and coming back in one frame asks twice before the ad is on screen. The SDK
// presents it once and refuses the second show; each notification is handled once.
TEST(OpenAdsManagerTest, OnlyThePresentedNotificationRefusesASecondShowAndTheAdPaysOnce) {
    AdsWorld w;
    w.StartAndSettle();
    w.openAds->canShowOpenAdsPauseGame = true;

    // Both calls fall before the next frame delivers the presented notification, so isShowingAd is
    // still false and the second request goes through.
    w.game.engine.Pause(true);
    w.game.engine.Pause(false);
    EXPECT_EQ(Shows(w), 2);

    w.game.Frames(1);  // presented and paid, then the second show fails, at 2.125
    EXPECT_TRUE(w.openAds->isShowingAd);
    EXPECT_EQ(w.game.platform.services.attribution.revenues().size(), 1u);
    EXPECT_EQ(w.Entries("app_open_notification"),
              (Strings{"app_open_notification event=opened",
                       "app_open_notification event=failed message=The ad has already been shown."}));
    EXPECT_FALSE(w.openAds->ad) << "the failure drops the ad";
    // The ad is gone while the first presentation is still on screen. A null continuation has to
    // be accepted even though nothing can be shown.
    w.openAds->ShowAdIfAvailable(nullptr);
    EXPECT_EQ(Shows(w), 2);

    w.RunTo(6.125);  // closed by the player
    EXPECT_EQ(w.Entries("app_open_notification event=closed").size(), 1u);
    EXPECT_FALSE(w.openAds->isShowingAd);
    EXPECT_EQ(w.game.platform.services.attribution.revenues().size(), 1u);
    // Whole lines are compared, so a notification handled twice would give a count of 2.
    const Strings lines = w.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Displayed app open ad"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Closed app open ad"), 1);
}

// Micro-units become currency units in single precision.
TEST(OpenAdsManagerTest, PaidValuesAreReportedInCurrencyUnits) {
    struct Case {
        std::int64_t micros;
        const char* currency;
        double amount;
    };
    // One world serves all cases, so revenues pile up: back() is the current case and index 1,
    // after the loop, is the EUR one.
    AdsWorld w;
    w.Start();
    // The expected EUR amount is the float nearest 1.234567 widened to double, which differs from
    // the double literal. A zero payment is still reported.
    for (const Case& c : {Case{1500000, "USD", 1.5}, Case{1234567, "EUR", static_cast<double>(1.234567f)},
                          Case{0, "USD", 0.0}}) {
        SCOPED_TRACE(c.micros);
        // Called directly, so no ad has to be loaded or shown first.
        w.openAds->HandlePaidEvent(platform::AdValue{c.micros, c.currency});

        const platform::AttributionAdRevenue& revenue =
            w.game.platform.services.attribution.revenues().back();
        EXPECT_EQ(revenue.source, "admob_sdk");
        EXPECT_EQ(revenue.revenue, c.amount);
        EXPECT_EQ(revenue.currency, c.currency);
        // The log keeps the raw micro-units; only the reported revenue is converted.
        EXPECT_EQ(w.Lines().back(), "Received paid event. (currency: " + std::string(c.currency) +
                                        ", value: " + std::to_string(c.micros));
    }
    EXPECT_NE(w.game.platform.services.attribution.revenues()[1].revenue, 1.234567)
        << "not in double precision";
}

}  // namespace
