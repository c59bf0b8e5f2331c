#include "services/LocalAppOpenAds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/services/AdStandIns.h"

namespace servicestest {
namespace {

using Strings = std::vector<std::string>;

TEST(LocalAppOpenAdsTest, AnAdIsPresentedOnce) {
    AdStandIns ads;
    int paid = 0;
    ads.LoadAppOpenAd();
    ads.RunFor(2.0);
    ads.appOpenAd->OnAdPaid.Add([&paid](const platform::AdValue&) { ++paid; });

    ads.appOpenAd->Show();
    ads.appOpenAd->Show();  // before it is up
    ads.RunFor(5.0);
    ads.appOpenAd->Show();  // after it was closed
    ads.RunFor(1.0);

    EXPECT_EQ(ads.outcomes, (Strings{"app-open shown", "app-open failed: The ad has already been shown.",
                                     "app-open closed", "app-open failed: The ad has already been shown."}));
    EXPECT_EQ(paid, 1);
}

// The screen is free again however the game lets go of its ad: before the ad came up (it never
// does), or while it is up (the player still closes it).
TEST(LocalAppOpenAdsTest, AnAdTheGameDropsGivesTheScreenBack) {
    for (const double dropAfter : {0.0, 1.0}) {
        SCOPED_TRACE(dropAfter > 0.0 ? "dropped while up" : "dropped before it came up");
        AdStandIns ads;
        ads.network.LoadInterstitial();
        ads.LoadAppOpenAd();
        ads.RunFor(2.0);

        ads.appOpenAd->Show();
        ads.RunFor(dropAfter);
        ads.appOpenAd.reset();
        ads.RunFor(5.0);

        EXPECT_EQ(ads.outcomes, dropAfter > 0.0 ? (Strings{"app-open shown", "app-open closed"}) : Strings{});
        ads.network.ShowInterstitial();
        ads.RunFor(0.125);
        EXPECT_EQ(ads.outcomes.back(), "interstitial shown");
    }
}

}  // namespace
}  // namespace servicestest
