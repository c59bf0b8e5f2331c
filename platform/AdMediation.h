#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host/Signal.h"

namespace platform {

struct AdError {
    int code = 0;
    std::string description;
};

// The reward of a rewarded-video placement.
struct AdPlacement {
    std::string placementName;
    std::string rewardName;
    int rewardAmount = 0;
};

// Which network and unit served an ad.
struct AdInfo {
    std::string adNetwork;
    std::string adUnit;
    std::string instanceName;
};

// What the SDK reports of one impression. `revenue` is absent when the network did not report one.
struct ImpressionData {
    std::string adNetwork;
    std::string adUnit;
    std::string placement;
    std::string instanceName;
    std::optional<double> revenue;
    std::string allData;  // the raw record as the SDK sent it

    std::string ToString() const {
        std::string text = "adNetwork: " + adNetwork + ", adUnit: " + adUnit + ", placement: " + placement +
                           ", instanceName: " + instanceName + ", revenue: ";
        if (!revenue) return text + "none";
        char number[32];
        auto [end, ec] = std::to_chars(number, number + sizeof number, *revenue);
        return text.append(number, ec == std::errc() ? end : number);
    }
};

enum class BannerSize { Banner };
enum class BannerPosition { Bottom, Top };

constexpr std::string_view BannerSizeName(BannerSize) {
    return "BANNER";
}

// The ad-mediation SDK: interstitials, rewarded videos, the banner and impression data. Every
// notification is raised on the main thread. It reports each ad event twice: once without and
// once with the ad's details.
class AdMediationSdk {
public:
    virtual ~AdMediationSdk() = default;

    virtual void ValidateIntegration() = 0;
    virtual void Init(std::string_view appKey) = 0;
    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;
    virtual void LoadRewardedVideo() = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo() = 0;
    virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
    virtual void DestroyBanner() = 0;
    virtual void OnApplicationPause(bool paused) = 0;

    // The family without ad details.
    Signal<> SdkInitializationCompletedEvent;
    Signal<> RewardedVideoAdOpenedEvent;
    Signal<> RewardedVideoAdClosedEvent;
    Signal<bool> RewardedVideoAvailabilityChangedEvent;
    Signal<> RewardedVideoAdStartedEvent;
    Signal<> RewardedVideoAdEndedEvent;
    Signal<const AdPlacement&> RewardedVideoAdRewardedEvent;
    Signal<const AdError&> RewardedVideoAdShowFailedEvent;
    Signal<const AdPlacement&> RewardedVideoAdClickedEvent;
    Signal<> InterstitialAdReadyEvent;
    Signal<const AdError&> InterstitialAdLoadFailedEvent;
    Signal<> InterstitialAdShowSucceededEvent;
    Signal<const AdError&> InterstitialAdShowFailedEvent;
    Signal<> InterstitialAdClickedEvent;
    Signal<> InterstitialAdOpenedEvent;
    Signal<> InterstitialAdClosedEvent;
    Signal<> BannerAdLoadedEvent;
    Signal<const AdError&> BannerAdLoadFailedEvent;
    Signal<> BannerAdClickedEvent;
    Signal<> BannerAdScreenPresentedEvent;
    Signal<> BannerAdScreenDismissedEvent;
    Signal<> BannerAdLeftApplicationEvent;
    Signal<const ImpressionData&> ImpressionSuccessEvent;
    Signal<const ImpressionData&> ImpressionDataReadyEvent;

    // The family with ad details.
    Signal<const AdInfo&> RewardedVideoOnAdOpenedEvent;
    Signal<const AdInfo&> RewardedVideoOnAdClosedEvent;
    Signal<const AdInfo&> RewardedVideoOnAdAvailableEvent;
    Signal<> RewardedVideoOnAdUnavailableEvent;
    Signal<const AdError&, const AdInfo&> RewardedVideoOnAdShowFailedEvent;
    Signal<const AdPlacement&, const AdInfo&> RewardedVideoOnAdRewardedEvent;
    Signal<const AdPlacement&, const AdInfo&> RewardedVideoOnAdClickedEvent;
    Signal<const AdInfo&> InterstitialOnAdReadyEvent;
    Signal<const AdError&> InterstitialOnAdLoadFailedEvent;
    Signal<const AdInfo&> InterstitialOnAdOpenedEvent;
    Signal<const AdInfo&> InterstitialOnAdClickedEvent;
    Signal<const AdInfo&> InterstitialOnAdShowSucceededEvent;
    Signal<const AdError&, const AdInfo&> InterstitialOnAdShowFailedEvent;
    Signal<const AdInfo&> InterstitialOnAdClosedEvent;
    Signal<const AdInfo&> BannerOnAdLoadedEvent;
    Signal<const AdError&> BannerOnAdLoadFailedEvent;
    Signal<const AdInfo&> BannerOnAdClickedEvent;
    Signal<const AdInfo&> BannerOnAdScreenPresentedEvent;
    Signal<const AdInfo&> BannerOnAdScreenDismissedEvent;
    Signal<const AdInfo&> BannerOnAdLeftApplicationEvent;
};

}  // namespace platform
