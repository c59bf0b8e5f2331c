#include "services/AdFailures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "backends/headless/FixedStepClock.h"
#include "backends/headless/HeadlessDevice.h"

namespace {

struct Named {
    const char* name;
    std::function<bool(const services::ServiceStandIns&)> fails;
};

class AdFailureByName : public ::testing::TestWithParam<Named> {};

// Each name switches on its own failure and no other.
TEST_P(AdFailureByName, FailsWhatItNames) {
    headless::FixedStepClock clock(60.0);
    headless::HeadlessDevice device(clock);
    services::ServiceStandIns services(device);
    std::string error;
    ASSERT_TRUE(services::AdFailures::Check(GetParam().name, error)) << error;
    services::AdFailures::Apply(GetParam().name, services);
    EXPECT_TRUE(GetParam().fails(services));
    const services::LocalAdNetwork& ads = services.adNetwork;
    // Each term counts 1 when its setting differs from the working default, so availability is
    // negated and the reward outcome is compared with Rewarded. For "rewarded-load" only the
    // negated availability gives 1; a name that also set another failure would make 2.
    const int switched = ads.interstitialLoadFails + ads.interstitialShowFails + !ads.rewardedVideoAvailable +
                         (ads.rewardOutcome != services::LocalAdNetwork::RewardOutcome::Rewarded) +
                         ads.bannerLoadFails + services.appOpenAds.loadError.has_value() +
                         services.appOpenAds.presentError.has_value();
    EXPECT_EQ(switched, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Names, AdFailureByName,
    ::testing::Values(
        Named{"interstitial-load", [](const auto& s) { return s.adNetwork.interstitialLoadFails; }},
        Named{"interstitial-show", [](const auto& s) { return s.adNetwork.interstitialShowFails; }},
        Named{"rewarded-load", [](const auto& s) { return !s.adNetwork.rewardedVideoAvailable; }},
        Named{"rewarded-show",
              [](const auto& s) {
                  return s.adNetwork.rewardOutcome == services::LocalAdNetwork::RewardOutcome::ShowFails;
              }},
        Named{"banner-load", [](const auto& s) { return s.adNetwork.bannerLoadFails; }},
        Named{"app-open-load", [](const auto& s) { return s.appOpenAds.loadError.has_value(); }},
        Named{"app-open-present", [](const auto& s) { return s.appOpenAds.presentError.has_value(); }}),
    [](const auto& p) {
        std::string name = p.param.name;
        // Test names may hold only letters, digits and underscores, so "app-open-load" becomes
        // "appopenload".
        std::erase(name, '-');
        return name;
    });

TEST(AdFailuresTest, AListIsCheckedWholeBeforeAnythingFails) {
    std::string error;
    EXPECT_TRUE(services::AdFailures::Check("", error));
    EXPECT_TRUE(services::AdFailures::Check("banner-load,app-open-load", error));
    // In turn: part of a name, a trailing comma, an unknown name after a good one, and a leading
    // space, which is not trimmed.
    for (const char* bad : {"banner", "banner-load,", "banner-load,nope", " banner-load"}) {
        EXPECT_FALSE(services::AdFailures::Check(bad, error)) << bad;
        EXPECT_NE(error.find("expected one of interstitial-load"), std::string::npos) << error;
    }
}

}  // namespace
