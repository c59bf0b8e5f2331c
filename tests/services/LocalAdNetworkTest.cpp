#include "services/LocalAdNetwork.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/services/AdStandIns.h"

namespace servicestest {
namespace {

using Strings = std::vector<std::string>;

TEST(LocalAdNetworkTest, AShownRewardedVideoIsUnavailableUntilTheNextLoadCompletes) {
    AdStandIns ads;
    ads.network.LoadRewardedVideo();
    ads.RunFor(1.0);
    ASSERT_TRUE(ads.network.IsRewardedVideoAvailable());

    ads.network.ShowRewardedVideo();
    EXPECT_FALSE(ads.network.IsRewardedVideoAvailable()) << "at once, in the frame of the request";
    // The first show has not been pumped yet but already holds the screen, so this one fails for
    // that reason.
    ads.network.ShowRewardedVideo();
    ads.RunFor(0.125);
    EXPECT_EQ(ads.outcomes, (Strings{"rewarded shown",
                                     "rewarded failed: Show failed: another full-screen ad is on screen "
                                     "(rewarded video)"}));

    // No window presents the cards here, so the ad closes by itself within this time.
    ads.RunFor(5.0);
    ASSERT_EQ(ads.outcomes.back(), "rewarded closed");
    EXPECT_FALSE(ads.network.IsRewardedVideoAvailable()) << "the network is loading the next one";
    ads.RunFor(1.0);
    EXPECT_TRUE(ads.network.IsRewardedVideoAvailable());
}

// A banner load under way when the banner is destroyed never appears; one asked for after the
// destroy does.
TEST(LocalAdNetworkTest, DestroyingTheBannerCancelsTheLoadsUnderWay) {
    AdStandIns ads;
    int loaded = 0;
    int impressions = 0;
    ads.network.BannerAdLoadedEvent.Add([&loaded] { ++loaded; });
    ads.network.ImpressionDataReadyEvent.Add(
        [&impressions](const platform::ImpressionData&) { ++impressions; });

    ads.network.LoadBanner(platform::BannerSize::Banner, platform::BannerPosition::Bottom);
    // Half a second leaves the load pending; the full second used further down is enough to finish
    // one.
    ads.RunFor(0.5);
    ads.network.DestroyBanner();
    ads.RunFor(1.0);
    EXPECT_EQ(loaded, 0);
    EXPECT_FALSE(ads.network.bannerShown());

    ads.network.LoadBanner(platform::BannerSize::Banner, platform::BannerPosition::Bottom);
    ads.RunFor(1.0);
    EXPECT_EQ(loaded, 1);
    // The count covers both requests, so the cancelled load reported no impression either.
    EXPECT_EQ(impressions, 1);
    EXPECT_TRUE(ads.network.bannerShown());
}

}  // namespace
}  // namespace servicestest
