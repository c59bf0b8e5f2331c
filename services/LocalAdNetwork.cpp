#include "services/LocalAdNetwork.h"

#include <charconv>

namespace services {

namespace {
const platform::AdError kNoFill{509, "No ads to show"};
const platform::AdError kShowError{520, "Show failed: the test ad could not be displayed"};
}  // namespace

void LocalAdNetwork::ValidateIntegration() {
    Report("ads_validate_integration");
}

void LocalAdNetwork::Init(std::string_view appKey) {
    appKey_ = std::string(appKey);
    Report("ads_init");
    queue_->Post(loadLatency, [this] { SdkInitializationCompletedEvent.Raise(); });
}

void LocalAdNetwork::LoadInterstitial() {
    Report("ads_load_interstitial");
    queue_->Post(loadLatency, [this] {
        if (interstitialLoadFails) {
            Report("ads_notification", {{"event", "InterstitialAdLoadFailedEvent"}});
            InterstitialAdLoadFailedEvent.Raise(kNoFill);
            InterstitialOnAdLoadFailedEvent.Raise(kNoFill);
            return;
        }
        interstitialReady_ = true;
        Report("ads_notification", {{"event", "InterstitialAdReadyEvent"}});
        InterstitialAdReadyEvent.Raise();
        InterstitialOnAdReadyEvent.Raise(adInfo);
    });
}

void LocalAdNetwork::RaiseInterstitialShowFailed(const platform::AdError& error) {
    Report("ads_notification", {{"event", "InterstitialAdShowFailedEvent"}});
    InterstitialAdShowFailedEvent.Raise(error);
    InterstitialOnAdShowFailedEvent.Raise(error, adInfo);
}

void LocalAdNetwork::ShowInterstitial() {
    Report("ads_show_interstitial");
    const bool ready = interstitialReady_;
    interstitialReady_ = false;
    queue_->Post(0.0, [this, ready] {
        if (!ready || interstitialShowFails) {
            RaiseInterstitialShowFailed(kShowError);
            return;
        }
        InterstitialAdOpenedEvent.Raise();
        InterstitialOnAdOpenedEvent.Raise(adInfo);
        Report("ads_notification", {{"event", "InterstitialAdShowSucceededEvent"}});
        InterstitialAdShowSucceededEvent.Raise();
        InterstitialOnAdShowSucceededEvent.Raise(adInfo);
        RaiseImpression("interstitial");
        queue_->Post(showSeconds, [this] {
            Report("ads_notification", {{"event", "InterstitialAdClosedEvent"}});
            InterstitialAdClosedEvent.Raise();
            InterstitialOnAdClosedEvent.Raise(adInfo);
        });
    });
}

void LocalAdNetwork::LoadRewardedVideo() {
    Report("ads_load_rewarded_video");
    queue_->Post(loadLatency, [this] {
        rewardedAvailable_ = rewardedVideoAvailable;
        RewardedVideoAvailabilityChangedEvent.Raise(rewardedAvailable_);
        if (rewardedAvailable_)
            RewardedVideoOnAdAvailableEvent.Raise(adInfo);
        else
            RewardedVideoOnAdUnavailableEvent.Raise();
    });
}

void LocalAdNetwork::ShowRewardedVideo() {
    Report("ads_show_rewarded_video");
    queue_->Post(0.0, [this] {
        if (rewardOutcome == RewardOutcome::ShowFails || !rewardedAvailable_) {
            Report("ads_notification", {{"event", "RewardedVideoAdShowFailedEvent"}});
            RewardedVideoAdShowFailedEvent.Raise(kShowError);
            RewardedVideoOnAdShowFailedEvent.Raise(kShowError, adInfo);
            return;
        }
        RewardedVideoAdOpenedEvent.Raise();
        RewardedVideoOnAdOpenedEvent.Raise(adInfo);
        RewardedVideoAdStartedEvent.Raise();
        RaiseImpression("rewarded_video");
        queue_->Post(showSeconds, [this] {
            RewardedVideoAdEndedEvent.Raise();
            if (rewardOutcome == RewardOutcome::Rewarded) {
                Report("ads_notification", {{"event", "RewardedVideoAdRewardedEvent"}});
                RewardedVideoAdRewardedEvent.Raise(rewardPlacement);
                RewardedVideoOnAdRewardedEvent.Raise(rewardPlacement, adInfo);
            }
            Report("ads_notification", {{"event", "RewardedVideoAdClosedEvent"}});
            RewardedVideoAdClosedEvent.Raise();
            RewardedVideoOnAdClosedEvent.Raise(adInfo);
            // The network loads the next video by itself.
            rewardedAvailable_ = rewardedVideoAvailable;
            RewardedVideoAvailabilityChangedEvent.Raise(rewardedAvailable_);
        });
    });
}

void LocalAdNetwork::LoadBanner(platform::BannerSize size, platform::BannerPosition position) {
    Report("ads_load_banner",
           {{"size", std::string(platform::BannerSizeName(size))},
            {"position", position == platform::BannerPosition::Bottom ? "bottom" : "top"}});
    queue_->Post(loadLatency, [this] {
        bannerShown_ = true;
        BannerAdLoadedEvent.Raise();
        BannerOnAdLoadedEvent.Raise(adInfo);
        RaiseImpression("banner");
    });
}

void LocalAdNetwork::DestroyBanner() {
    Report("ads_destroy_banner");
    bannerShown_ = false;
}

void LocalAdNetwork::OnApplicationPause(bool paused) {
    paused_ = paused;
    Report("ads_pause", {{"paused", paused ? "true" : "false"}});
}

platform::ImpressionData LocalAdNetwork::Impression(const std::string& unit) const {
    platform::ImpressionData data;
    data.adNetwork = adInfo.adNetwork;
    data.adUnit = unit;
    data.placement = unit == "rewarded_video" ? rewardPlacement.placementName : "Default" + unit;
    data.instanceName = adInfo.instanceName;
    data.revenue = impressionRevenue;
    data.allData = "{\"adNetwork\":\"" + data.adNetwork + "\",\"adUnit\":\"" + unit + "\"}";
    return data;
}

void LocalAdNetwork::RaiseImpression(const std::string& unit) {
    const platform::ImpressionData data = Impression(unit);
    Report("ads_notification", {{"event", "ImpressionDataReadyEvent"}, {"unit", unit}});
    ImpressionSuccessEvent.Raise(data);
    ImpressionDataReadyEvent.Raise(data);
}

}  // namespace services
