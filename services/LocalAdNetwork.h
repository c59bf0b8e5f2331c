#pragma once

#include <optional>
#include <string>

#include "platform/AdMediation.h"
#include "services/AdCards.h"
#include "services/FullScreenAdSlot.h"
#include "services/MainThreadQueue.h"
#include "services/ServiceReport.h"

namespace services {

// An ad network on this machine that serves test ads through the ad-mediation SDK's contract:
// loads take their latency, a shown ad stays on screen for a while, and every notification is
// raised in both families, on the main thread. A run scripts what goes wrong. Like the real SDK
// it refuses to show a full-screen ad while another one (its own or an app-open ad) is up. Once a
// window presents the cards, a full-screen ad stays up until the player closes its card, and a
// rewarded video pays when its countdown ran out, whatever the script says.
class LocalAdNetwork final : public platform::AdMediationSdk, public Reporting {
public:
    enum class RewardOutcome { Rewarded, ClosedWithoutReward, ShowFails };

    static constexpr const char* kInterstitialPlacement = "DefaultInterstitial";
    static constexpr const char* kBannerPlacement = "DefaultBanner";

    LocalAdNetwork(MainThreadQueue& queue, FullScreenAdSlot& screen, AdCards& cards)
        : queue_(&queue), screen_(&screen), cards_(&cards) {}

    void ValidateIntegration() override;
    void Init(std::string_view appKey) override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return interstitialReady_; }
    void ShowInterstitial() override;
    void LoadRewardedVideo() override;
    bool IsRewardedVideoAvailable() const override { return rewardedAvailable_; }
    void ShowRewardedVideo() override;
    void LoadBanner(platform::BannerSize size, platform::BannerPosition position) override;
    void DestroyBanner() override;
    void OnApplicationPause(bool paused) override;

    // Scripted behaviour.
    double loadLatency = 1.0;
    double showSeconds = 5.0;  // how long a full-screen ad stays up when no one sees its card
    bool interstitialLoadFails = false;
    bool interstitialShowFails = false;
    bool bannerLoadFails = false;
    bool rewardedVideoAvailable = true;
    RewardOutcome rewardOutcome = RewardOutcome::Rewarded;
    std::optional<double> impressionRevenue = 0.0125;  // none: the network reports no revenue
    platform::AdPlacement rewardPlacement{"DefaultRewardedVideo", "Reward", 1};
    platform::AdInfo adInfo{"local_test_network", "interstitial", "local-1"};

    bool bannerShown() const { return bannerShown_; }
    bool paused() const { return paused_; }
    const std::string& appKey() const { return appKey_; }

private:
    platform::ImpressionData Impression(const std::string& unit) const;
    void RaiseImpression(const std::string& unit);
    void PostInterstitialShowFailed(const platform::AdError& error);
    void PostRewardedVideoShowFailed(const platform::AdError& error);
    void LoadNextRewardedVideo();
    // Keeps the ad on screen until it closes (by the script's clock, or by the player's hand on
    // its card), then runs `close` with whether a rewarded video earned its reward.
    void KeepOnScreen(AdCards::Kind kind, const std::string& placement, std::function<void(bool)> close);
    void CloseRewardedVideo(bool rewarded);

    MainThreadQueue* queue_;  // the services bundle owns all four
    FullScreenAdSlot* screen_;
    AdCards* cards_;
    std::string appKey_;
    bool interstitialReady_ = false;
    bool rewardedAvailable_ = false;
    bool bannerShown_ = false;
    int bannersDestroyed_ = 0;  // a load that began before the latest destroy is cancelled
    bool paused_ = false;
};

}  // namespace services
