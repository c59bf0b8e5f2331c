/*
 * Drives the ad manager through whole simulated sessions and checks what it asks of the ad SDK,
 * what it reports to analytics and attribution, and which state it leaves behind. Each test builds
 * its own world, starts it, sets a mark, makes a request and then runs the clock on so that the
 * local ad network can answer. The results are read from two records: the journal of calls and
 * events since the mark, and the printed lines, which do not show up in that journal. Settings of
 * the network that start-up itself would use are made before the world starts. The clock moves in
 * frames of 0.125 s, and a settled world stands at 2.0 s, which is where the expected times come
 * from.
 */
#include "ads/IronSourceDemoScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/DataManager.h"
#include "foundation/PreferenceKeys.h"
#include "platform/Device.h"
#include "tests/ads/AdsWorld.h"

namespace {

using adstest::AdsWorld;
using services::LocalAdNetwork;
using Strings = std::vector<std::string>;

// Start-up makes its four SDK calls without a single frame being run. The completion of the
// initialisation is only looked for after the clock has moved to 1.0.
TEST(IronSourceDemoScriptTest, StartUpValidatesInitialisesAndLoadsBeforeTheFirstFrame) {
    AdsWorld w;
    w.Start();

    // The comparison is of the whole list, so a missing, extra or reordered call fails it.
    // Validation comes before the initialisation, and both loads come after it.
    EXPECT_EQ(w.SdkCalls(), (Strings{"ads_validate_integration", "ads_init", "ads_load_interstitial",
                                     "ads_load_rewarded_video"}));
    EXPECT_EQ(w.game.platform.services.adNetwork.appKey(), adstest::kAppKey);
    const Strings lines = w.Lines();
    const auto validate =
        std::find(lines.begin(), lines.end(), "Ads: validating the ad-mediation integration");
    // The next two checks read the two lines after the validation line, so at least three must
    // remain from there to the end. If the line was not found, the iterator equals end(), the
    // distance is 0 and the test stops here instead of reading past the vector.
    ASSERT_GE(std::distance(validate, lines.end()), 3);
    EXPECT_NE(validate[1].find(IronSourceDemoScript::ENGINE_VERSION), std::string::npos) << validate[1];
    EXPECT_EQ(validate[2], "Ads: initialising the ad-mediation SDK");

    // The handlers were in place before the SDK was initialised: its completion is heard.
    w.RunTo(1.0);
    EXPECT_TRUE(w.HasLine("Ads: I got SdkInitializationCompletedEvent"));
    EXPECT_FALSE(w.game.platform.services.adNetwork.bannerShown());
    EXPECT_EQ(w.SdkCalls().size(), 4u) << "nothing more is asked by itself";
}

// The getter and setter share one name and keep no copy of their own: a value set through the
// script is found in the store, and a value put straight into the store is returned by the next
// read. With nothing stored the interval is 15 seconds.
TEST(IronSourceDemoScriptTest, TheIntervalLivesInThePreferenceStore) {
    AdsWorld w;
    w.Start();
    EXPECT_EQ(IronSourceDemoScript::TIME_SHOWINTERTITIAL_NOT_SHOWINTERTITIAL(), 15);

    IronSourceDemoScript::TIME_SHOWINTERTITIAL_NOT_SHOWINTERTITIAL(40);

    // The fallback of -1 can't be mistaken for the stored 40, so a setter that wrote under another
    // key would show up here.
    EXPECT_EQ(w.game.platform.preferences.GetInt(keys::TIME_SHOWINTERTITIAL_NOT_SHOWINTERTITIAL, -1), 40);
    w.game.platform.preferences.SetInt(keys::TIME_SHOWINTERTITIAL_NOT_SHOWINTERTITIAL, 7);
    EXPECT_EQ(IronSourceDemoScript::TIME_SHOWINTERTITIAL_NOT_SHOWINTERTITIAL(), 7) << "read at every use";
}

// An interstitial is ready in every row; only the clock, the last full-screen ad and the stored
// interval differ. A refused request leaves no trace at all.
TEST(IronSourceDemoScriptTest, InterstitialsWaitStrictlyMoreThanTheInterval) {
    struct Case {
        const char* label;
        std::optional<int> interval;  // none: the key is absent
        std::optional<float> lastAd;  // none: nothing shown since the start
        double at;
        bool shows;
    };
    // The rule is now - last > interval. The rows with no last ad fit a starting value of -15: at
    // 0.125 the elapsed time is 15.125, more than the default 15; with interval 40, 25.0 gives
    // exactly 40 and is refused, while 25.125 gives 40.125 and shows. All these times are
    // multiples of 0.125, which a float holds exactly, so the rows that land on the limit are not
    // blurred by rounding.
    const Case cases[] = {
        {"fresh start, first frame after 0", std::nullopt, std::nullopt, 0.125, true},
        {"remote interval 40, at 25 s", 40, std::nullopt, 25.0, false},
        {"remote interval 40, just after 25 s", 40, std::nullopt, 25.125, true},
        {"elapsed exactly 15", std::nullopt, 5.0f, 20.0, false},
        {"elapsed just over 15", std::nullopt, 5.0f, 20.125, true},
        {"interval 0, no time since the last ad", 0, 3.0f, 3.0, false},
        {"interval 0, one frame since the last ad", 0, 2.875f, 3.0, true},
    };
    // A new world for every row starts the counter, the stored interval and the last-ad time
    // afresh, so the order of the rows does not matter.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        AdsWorld w;
        w.Start();
        if (c.interval) IronSourceDemoScript::TIME_SHOWINTERTITIAL_NOT_SHOWINTERTITIAL(*c.interval);
        w.RunTo(c.at);
        // A missing ad would send the request down the load path, and the refusing rows would then
        // fail for a reason other than the interval.
        ASSERT_TRUE(w.game.platform.services.adNetwork.IsInterstitialReady());
        // Written once the clock stands at the row's time, right before the request, so no frame
        // runs between this value and its use.
        if (c.lastAd) w.ads->lastTimeIntertisal = *c.lastAd;
        // Read after the override, so a refused request is held against the value it actually
        // started from.
        const float before = w.ads->lastTimeIntertisal;
        const std::size_t mark = w.Mark();

        w.ads->ShowInter("ButtonNext");

        EXPECT_EQ(w.SdkCalls(mark), c.shows ? Strings{"ads_show_interstitial"} : Strings{});
        EXPECT_EQ(DataManager::TOTAL_SHOW_INTER_ADS(), c.shows ? 1 : 0);
        // A shown ad stamps the time of the request, while a refusal leaves the old value alone.
        // If refusals stamped it too, repeated requests could hold off the ad for as long as they
        // kept coming.
        EXPECT_EQ(w.ads->lastTimeIntertisal, c.shows ? static_cast<float>(c.at) : before);
        EXPECT_EQ(w.openAds->canShowOpenAds, !c.shows);
        // Checked in the refused rows as well: the placement is stored whether or not the ad is
        // shown.
        EXPECT_EQ(w.ads->placementInter, "ButtonNext");
        if (!c.shows) {
            // The streamed front() is evaluated only when the check fails, that is when there is
            // at least one entry, so it is not called on an empty list.
            EXPECT_TRUE(w.Since(mark).empty()) << w.Since(mark).front();
        }
    }
}

TEST(IronSourceDemoScriptTest, AShownInterstitialIsReportedInOrderAndTheNextOneLoadsAfterTheClose) {
    AdsWorld w;
    // Starting from 41 makes the first request number 42. This shows that the counter continues
    // from the stored value, and that the reported property is padded to four digits, 0042.
    w.game.platform.preferences.SetInt("TOTAL_SHOW_INTER_ADS", 41);
    w.StartAndSettle();
    const std::size_t mark = w.Mark();

    w.ads->ShowInter("DrinkDone");

    // The whole journal of the request is compared, so its order counts: the event first, then the
    // two user properties, and the SDK call last. The reported total already includes this
    // request, so the counter is raised before the property is written.
    EXPECT_EQ(w.Since(mark),
              (Strings{
                  "analytics_event event=show_interstitial_ads _available=True _placement=DrinkDone",
                  "user_property name=Last_Show_Ads value=DrinkDone",
                  "user_property name=Total_Inter_Ads value=0042",
                  "ads_show_interstitial",
              }));
    EXPECT_EQ(DataManager::TOTAL_SHOW_INTER_ADS(), 42);
    EXPECT_FALSE(w.openAds->canShowOpenAds) << "no app-open ad while the interstitial is under way";
    EXPECT_EQ(w.ads->lastTimeIntertisal, 2.0f);

    // The request at 2.0 closes the app-open gate and stamps the time; the display one frame later
    // opens the gate and stamps 2.125. The next interstitial is therefore measured from the
    // display, not from the request.
    w.game.Frames(1);  // displayed at 2.125
    EXPECT_TRUE(w.openAds->canShowOpenAds);
    EXPECT_EQ(w.ads->lastTimeIntertisal, 2.125f) << "the display restarts the interval";
    // The filter leaves out the request's own event, whose name begins with show_, so just the
    // success event of the display remains.
    EXPECT_EQ(w.Since(mark, "analytics_event event=interstitial_ads"),
              Strings{"analytics_event event=interstitial_ads_success _placement=DrinkDone"});
    // One impression gives exactly one revenue report. The assertion stops the test before the
    // first element is read if there is none.
    ASSERT_EQ(w.game.platform.services.attribution.revenues().size(), 1u);
    const platform::AttributionAdRevenue& revenue = w.game.platform.services.attribution.revenues()[0];
    EXPECT_EQ(revenue.source, "ironsource_sdk");
    EXPECT_EQ(revenue.revenue, 0.0125);
    EXPECT_EQ(revenue.currency, "USD");
    EXPECT_EQ(revenue.adRevenueNetwork, "local_test_network");
    EXPECT_EQ(revenue.adRevenueUnit, "interstitial");
    // The reported placement is the word Default followed by the ad unit, not the placement the
    // game passed to ShowInter.
    EXPECT_EQ(revenue.adRevenuePlacement, "Defaultinterstitial");
    // The display alone asks for no new ad; the load follows only in the later check, after the
    // close.
    EXPECT_EQ(w.SdkCalls(mark), Strings{"ads_show_interstitial"});

    w.RunTo(7.125);  // closed by the player
    EXPECT_EQ(w.SdkCalls(mark), (Strings{"ads_show_interstitial", "ads_load_interstitial"}));
    EXPECT_TRUE(w.openAds->canShowOpenAds);
}

// The flag describes the connection, not the ad.
TEST(IronSourceDemoScriptTest, TheShowEventsTellWhetherThePhoneIsOnline) {
    using platform::NetworkReachability;
    struct Case {
        NetworkReachability reachability;
        const char* available;
    };
    for (const Case& c : {Case{NetworkReachability::NotReachable, "False"},
                          Case{NetworkReachability::ReachableViaCarrierDataNetwork, "True"},
                          Case{NetworkReachability::ReachableViaLocalAreaNetwork, "True"}}) {
        SCOPED_TRACE(c.available);
        AdsWorld w;
        w.StartAndSettle();
        w.game.platform.device.SetReachability(c.reachability);

        w.ads->ShowInter("StartNormalMode");
        w.ads->ShowVideoReward([] {}, "UnlockBG");

        // Both events appear in the offline row too, so reachability changes the flag and does not
        // hold back the report.
        EXPECT_EQ(w.Entries("analytics_event event=show_"),
                  (Strings{"analytics_event event=show_interstitial_ads _available=" +
                               std::string(c.available) + " _placement=StartNormalMode",
                           "analytics_event event=show_rewarded_ads _available=" + std::string(c.available) +
                               " _placement=UnlockBG"}));
    }
}

TEST(IronSourceDemoScriptTest, NoInterstitialReadyAsksForALoadAndNothingElseWhateverTheInterval) {
    AdsWorld w;
    // Set before the start, because start-up already asks for an interstitial and a load that
    // succeeded there would leave one ready.
    w.game.platform.services.adNetwork.interstitialLoadFails = true;
    w.Start();
    w.RunTo(2.0);
    ASSERT_FALSE(w.game.platform.services.adNetwork.IsInterstitialReady());

    // In the first pass the elapsed time is beyond the interval; in the second the last ad is set
    // to the current time, so nothing has elapsed. Both passes ask for a load, which shows that
    // readiness decides before the interval does: with an ad ready, a request inside the interval
    // leaves no trace.
    for (const bool insideTheInterval : {false, true}) {
        SCOPED_TRACE(insideTheInterval ? "inside the interval" : "interval passed");
        if (insideTheInterval) w.ads->lastTimeIntertisal = static_cast<float>(w.Now());
        const float before = w.ads->lastTimeIntertisal;
        const std::size_t mark = w.Mark();

        w.ads->ShowInter("SelectTopping");

        EXPECT_EQ(w.Since(mark), Strings{"ads_load_interstitial"});
        EXPECT_EQ(DataManager::TOTAL_SHOW_INTER_ADS(), 0);
        // Asking for a load must not count as an ad: the time, the counter and the app-open gate
        // stay as they were, so the next request is not delayed by this one.
        EXPECT_EQ(w.ads->lastTimeIntertisal, before);
        EXPECT_TRUE(w.openAds->canShowOpenAds);
        w.game.Frames(1);
    }
    EXPECT_TRUE(
        w.HasLine("Ads: I got InterstitialAdLoadFailedEvent, code: 509, description: No ads to show"));
}

TEST(IronSourceDemoScriptTest, AnInterstitialThatFailsToShowIsLoadedAgainAndFreesTheAppOpenAds) {
    AdsWorld w;
    w.game.platform.services.adNetwork.interstitialShowFails = true;
    w.StartAndSettle();
    const std::size_t mark = w.Mark();

    w.ads->ShowInter("BackToSelectDrink");
    ASSERT_FALSE(w.openAds->canShowOpenAds);
    // The failure is heard one frame after the request. Until then the gate is closed, as for an
    // ad that does show.
    w.game.Frames(1);

    EXPECT_EQ(w.SdkCalls(mark), (Strings{"ads_show_interstitial", "ads_load_interstitial"}));
    EXPECT_TRUE(w.openAds->canShowOpenAds);
    EXPECT_EQ(DataManager::TOTAL_SHOW_INTER_ADS(), 1) << "the request counts, not the display";
    EXPECT_TRUE(w.Entries("analytics_event event=interstitial_ads_success").empty());
    // The stamp of the request at 2.0 stays: the failure neither moves it to 2.125 nor takes it
    // back. With the default interval of 15, the next interstitial has to wait until after 17.0.
    EXPECT_EQ(w.ads->lastTimeIntertisal, 2.0f);
}

TEST(IronSourceDemoScriptTest, ARewardedVideoEndsAsTheNetworkReportsIt) {
    struct Case {
        LocalAdNetwork::RewardOutcome outcome;
        const char* label;
        int rewards;
        Strings results;
        bool canShowOpenAds;
        float lastAd;
    };
    // Only the rewarded outcome stamps a second time, at 7.125; in the other rows the last-ad time
    // remains the 2.0 of the request. A failed show is reported under the same event name as a
    // reward, told apart by result=skip.
    const Case cases[] = {
        {LocalAdNetwork::RewardOutcome::Rewarded,
         "rewarded at 7.125",
         1,
         {"analytics_event event=rewarded_ads_success result=success _placement=UnlockTopping"},
         true,
         7.125f},
        {LocalAdNetwork::RewardOutcome::ClosedWithoutReward, "closed without the reward", 0, {}, false, 2.0f},
        {LocalAdNetwork::RewardOutcome::ShowFails,
         "failed to show",
         0,
         {"analytics_event event=rewarded_ads_success result=skip _placement=UnlockTopping"},
         true,
         2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        AdsWorld w;
        w.game.platform.services.adNetwork.rewardOutcome = c.outcome;
        w.StartAndSettle();
        int rewards = 0;
        const std::size_t mark = w.Mark();

        w.ads->ShowVideoReward([&rewards] { ++rewards; }, "UnlockTopping");

        // The order differs from an interstitial's: both user properties come first, then the SDK
        // call, and the show event comes last.
        EXPECT_EQ(w.Since(mark),
                  (Strings{
                      "user_property name=Total_Reward_Ads value=0001",
                      "user_property name=Last_Show_Ads value=UnlockTopping",
                      "ads_show_rewarded_video",
                      "analytics_event event=show_rewarded_ads _available=True _placement=UnlockTopping",
                  }));
        EXPECT_EQ(DataManager::TOTAL_SHOW_REWARD_ADS(), 1);
        EXPECT_FALSE(w.openAds->canShowOpenAds);
        EXPECT_EQ(w.ads->lastTimeIntertisal, 2.0f) << "the request restarts the interval";

        // Runs well past 7.125, the time at which the reward arrives, so a second payment or a
        // late load would have been recorded by then.
        w.RunTo(10.0);

        // Both families report the reward; only one may pay it.
        EXPECT_EQ(rewards, c.rewards);
        EXPECT_EQ(w.Entries("analytics_event event=rewarded_ads_success"), c.results);
        EXPECT_EQ(w.openAds->canShowOpenAds, c.canShowOpenAds);
        EXPECT_EQ(w.ads->lastTimeIntertisal, c.lastAd);
        EXPECT_EQ(w.SdkCalls(mark), Strings{"ads_show_rewarded_video"}) << "no load follows any outcome";
    }
}

TEST(IronSourceDemoScriptTest, NoRewardedVideoKeepsTheCallbackButAsksAndReportsNothing) {
    AdsWorld w;
    w.game.platform.services.adNetwork.rewardedVideoAvailable = false;
    w.StartAndSettle();
    int rewards = 0;
    const std::size_t mark = w.Mark();

    w.ads->ShowVideoReward([&rewards] { ++rewards; }, "UnlockBG");
    // Had a video been started at 2.0, its reward would have come at 7.125, so running to 10.0
    // gives a wrongly started one time to show itself.
    w.RunTo(10.0);

    EXPECT_TRUE(w.Since(mark).empty()) << w.Since(mark).front();
    EXPECT_TRUE(w.HasLine("Ads: no rewarded video available"));
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(DataManager::TOTAL_SHOW_REWARD_ADS(), 0);
    EXPECT_TRUE(w.openAds->canShowOpenAds);
    // The placement and the callback are both stored although no video is available. The callback
    // is not run by the manager, so the test calls it by hand to see whose it is.
    EXPECT_EQ(w.ads->placementReward, "UnlockBG");
    ASSERT_TRUE(w.ads->callBackReward);
    w.ads->callBackReward();
    EXPECT_EQ(rewards, 1) << "the callback is the one just passed";
}

// The rewarded request at 2 s and its reward at 7.125 s both restart the interval.
TEST(IronSourceDemoScriptTest, ARewardedVideoHoldsBackTheNextInterstitial) {
    AdsWorld w;
    w.StartAndSettle();
    w.ads->ShowVideoReward([] {}, "UnlockTopping");
    struct Case {
        double at;
        const char* label;
        bool shows;
    };
    // The rows share one world, so their times must rise. At 7.0 only the request at 2.0 counts,
    // giving 5 s. At 22.125 the reward at 7.125 gives exactly 15, which is refused, though 20.125
    // s have passed since the request. At 22.25 the elapsed time is 15.125 and the ad shows, which
    // also proves that the two refusals did not restart the interval.
    for (const Case& c :
         {Case{7.0, "5 s after the video", false}, Case{22.125, "15 s after the reward", false},
          Case{22.25, "more than 15 s after the reward", true}}) {
        SCOPED_TRACE(c.label);
        w.RunTo(c.at);
        const std::size_t mark = w.Mark();

        w.ads->ShowInter("GameplayPanel");

        EXPECT_EQ(w.SdkCalls(mark), c.shows ? Strings{"ads_show_interstitial"} : Strings{});
        EXPECT_EQ(DataManager::TOTAL_SHOW_INTER_ADS(), c.shows ? 1 : 0);
    }
}

// Every notification other than the six the manager acts on, in both families, only leaves a
// line naming it, even while a rewarded video and an interstitial are under way.
TEST(IronSourceDemoScriptTest, TheOtherNotificationsOnlyWriteALine) {
    AdsWorld w;
    w.StartAndSettle();
    int rewards = 0;
    w.ads->ShowVideoReward([&rewards] { ++rewards; }, "UnlockTopping");
    // Taken after the request, so it holds the request's own stamp. Every raised notification must
    // leave it unchanged, along with the closed app-open gate and the unpaid reward.
    const float lastAd = w.ads->lastTimeIntertisal;
    platform::AdMediationSdk& sdk = w.game.platform.services.adNetwork;
    const platform::AdInfo info{"net", "unit", "instance"};
    const platform::AdError error{7, "broken"};
    const platform::AdPlacement placement{"DefaultRewardedVideo", "Coins", 5};
    platform::ImpressionData impression;
    impression.revenue = 2.0;

    struct Case {
        const char* handler;
        std::function<void()> raise;
    };
    const Case cases[] = {
        {"SdkInitializationCompletedEvent", [&] { sdk.SdkInitializationCompletedEvent.Raise(); }},
        {"RewardedVideoAdOpenedEvent", [&] { sdk.RewardedVideoAdOpenedEvent.Raise(); }},
        {"RewardedVideoAdClosedEvent", [&] { sdk.RewardedVideoAdClosedEvent.Raise(); }},
        {"RewardedVideoAvailabilityChangedEvent",
         [&] { sdk.RewardedVideoAvailabilityChangedEvent.Raise(true); }},
        {"RewardedVideoAdStartedEvent", [&] { sdk.RewardedVideoAdStartedEvent.Raise(); }},
        {"RewardedVideoAdEndedEvent", [&] { sdk.RewardedVideoAdEndedEvent.Raise(); }},
        {"RewardedVideoAdClickedEvent", [&] { sdk.RewardedVideoAdClickedEvent.Raise(placement); }},
        {"InterstitialAdReadyEvent", [&] { sdk.InterstitialAdReadyEvent.Raise(); }},
        {"InterstitialAdLoadFailedEvent", [&] { sdk.InterstitialAdLoadFailedEvent.Raise(error); }},
        {"InterstitialAdClickedEvent", [&] { sdk.InterstitialAdClickedEvent.Raise(); }},
        {"InterstitialAdOpenedEvent", [&] { sdk.InterstitialAdOpenedEvent.Raise(); }},
        {"BannerAdLoadedEvent", [&] { sdk.BannerAdLoadedEvent.Raise(); }},
        {"BannerAdLoadFailedEvent", [&] { sdk.BannerAdLoadFailedEvent.Raise(error); }},
        {"BannerAdClickedEvent", [&] { sdk.BannerAdClickedEvent.Raise(); }},
        {"BannerAdScreenPresentedEvent", [&] { sdk.BannerAdScreenPresentedEvent.Raise(); }},
        {"BannerAdScreenDismissedEvent", [&] { sdk.BannerAdScreenDismissedEvent.Raise(); }},
        {"BannerAdLeftApplicationEvent", [&] { sdk.BannerAdLeftApplicationEvent.Raise(); }},
        {"ImpressionSuccessEvent", [&] { sdk.ImpressionSuccessEvent.Raise(impression); }},
        {"ReardedVideoOnAdOpenedEvent", [&] { sdk.RewardedVideoOnAdOpenedEvent.Raise(info); }},
        {"ReardedVideoOnAdClosedEvent", [&] { sdk.RewardedVideoOnAdClosedEvent.Raise(info); }},
        {"ReardedVideoOnAdAvailable", [&] { sdk.RewardedVideoOnAdAvailableEvent.Raise(info); }},
        {"ReardedVideoOnAdUnavailable", [&] { sdk.RewardedVideoOnAdUnavailableEvent.Raise(); }},
        {"ReardedVideoOnAdShowFailedEvent", [&] { sdk.RewardedVideoOnAdShowFailedEvent.Raise(error, info); }},
        {"ReardedVideoOnAdRewardedEvent", [&] { sdk.RewardedVideoOnAdRewardedEvent.Raise(placement, info); }},
        {"ReardedVideoOnAdClickedEvent", [&] { sdk.RewardedVideoOnAdClickedEvent.Raise(placement, info); }},
        {"InterstitialOnAdReadyEvent", [&] { sdk.InterstitialOnAdReadyEvent.Raise(info); }},
        {"InterstitialOnAdLoadFailed", [&] { sdk.InterstitialOnAdLoadFailedEvent.Raise(error); }},
        {"InterstitialOnAdOpenedEvent", [&] { sdk.InterstitialOnAdOpenedEvent.Raise(info); }},
        {"InterstitialOnAdClickedEvent", [&] { sdk.InterstitialOnAdClickedEvent.Raise(info); }},
        {"InterstitialOnAdShowSucceededEvent", [&] { sdk.InterstitialOnAdShowSucceededEvent.Raise(info); }},
        {"InterstitialOnAdShowFailedEvent", [&] { sdk.InterstitialOnAdShowFailedEvent.Raise(error, info); }},
        {"InterstitialOnAdClosedEvent", [&] { sdk.InterstitialOnAdClosedEvent.Raise(info); }},
        {"BannerOnAdLoadedEvent", [&] { sdk.BannerOnAdLoadedEvent.Raise(info); }},
        {"BannerOnAdLoadFailedEvent", [&] { sdk.BannerOnAdLoadFailedEvent.Raise(error); }},
        {"BannerOnAdClickedEvent", [&] { sdk.BannerOnAdClickedEvent.Raise(info); }},
        {"BannerOnAdScreenPresentedEvent", [&] { sdk.BannerOnAdScreenPresentedEvent.Raise(info); }},
        {"BannerOnAdScreenDismissedEvent", [&] { sdk.BannerOnAdScreenDismissedEvent.Raise(info); }},
        {"BannerOnAdLeftApplicationEvent", [&] { sdk.BannerOnAdLeftApplicationEvent.Raise(info); }},
    };
    // No frame runs inside the loop, so the video requested above does not reach its own reward
    // while the notifications are checked one by one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        const std::size_t mark = w.Mark();
        const std::size_t linesBefore = w.Lines().size();

        c.raise();

        const Strings lines = w.Lines();
        // The first new line sits at the index equal to the old size, so there must be at least
        // one before it is read.
        ASSERT_GT(lines.size(), linesBefore);
        EXPECT_NE(lines[linesBefore].find(std::string("I got ") + c.handler), std::string::npos)
            << lines[linesBefore];
        EXPECT_TRUE(w.Since(mark).empty()) << w.Since(mark).front();
        EXPECT_EQ(rewards, 0);
        EXPECT_FALSE(w.openAds->canShowOpenAds);
        EXPECT_EQ(w.ads->lastTimeIntertisal, lastAd);
    }
    // The expected text is put together from the error and ad info built above: code 7, broken,
    // and net, unit, instance.
    EXPECT_TRUE(
        w.HasLine("Ads: I got ReardedVideoOnAdShowFailedEvent With code: 7, description: broken and "
                  "AdInfo adNetwork: net, adUnit: unit, instanceName: instance"))
        << "the line carries the details";
}

TEST(IronSourceDemoScriptTest, TheBannerIsShownAtTheBottomAndItsImpressionPaysWhenItHasRevenue) {
    // The second value is an empty optional, meaning an impression that carries no revenue at all,
    // which is not the same as a revenue of zero.
    for (const std::optional<double> revenue : {std::optional<double>(0.004), std::optional<double>()}) {
        SCOPED_TRACE(revenue ? "with revenue" : "without revenue");
        AdsWorld w;
        w.game.platform.services.adNetwork.impressionRevenue = revenue;
        w.StartAndSettle();
        const std::size_t mark = w.Mark();

        w.ads->ShowBannerBottom();
        // The impression arrives in this frame, between the load and the hiding, so its line and
        // its revenue can be checked afterwards.
        w.game.Frames(1);
        w.ads->HideBanner();

        // Hiding the banner destroys it in the SDK, so showing one again would need a new load.
        EXPECT_EQ(w.SdkCalls(mark),
                  (Strings{"ads_load_banner size=BANNER position=bottom", "ads_destroy_banner"}));
        EXPECT_FALSE(w.game.platform.services.adNetwork.bannerShown());
        // The raw data is printed with or without a revenue; only the attribution report depends
        // on there being one.
        EXPECT_TRUE(
            w.HasLine("Ads: ImpressionDataReadyEvent, all data: "
                      "{\"adNetwork\":\"local_test_network\",\"adUnit\":\"banner\"}"));
        const auto& revenues = w.game.platform.services.attribution.revenues();
        if (!revenue) {
            EXPECT_TRUE(revenues.empty());
            continue;
        }
        ASSERT_EQ(revenues.size(), 1u);
        EXPECT_EQ(revenues[0].source, "ironsource_sdk");
        EXPECT_EQ(revenues[0].revenue, 0.004);
        EXPECT_EQ(revenues[0].currency, "USD");
        EXPECT_EQ(revenues[0].adRevenueNetwork, "local_test_network");
        EXPECT_EQ(revenues[0].adRevenueUnit, "banner");
        EXPECT_EQ(revenues[0].adRevenuePlacement, "Defaultbanner");
    }
}

// Each change of the engine's pause state reaches the SDK once and at once: no frame is run
// between the change and the check.
TEST(IronSourceDemoScriptTest, ThePauseStateIsPassedOnBothWays) {
    AdsWorld w;
    w.StartAndSettle();
    const std::size_t mark = w.Mark();

    w.game.engine.Pause(true);
    EXPECT_TRUE(w.game.platform.services.adNetwork.paused());
    w.game.engine.Pause(false);

    EXPECT_FALSE(w.game.platform.services.adNetwork.paused());
    EXPECT_EQ(w.SdkCalls(mark), (Strings{"ads_pause paused=true", "ads_pause paused=false"}));
}

}  // namespace
