#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/SingletonDontDestroy.h"
#include "links/AdManagerLink.h"
#include "platform/AdMediation.h"

// The game's ad manager and the only part that talks to the ad-mediation SDK: interstitials
// paced by a minimum interval, rewarded videos with the caller's reward callback, the bottom
// banner, the pause state, impression revenue for attribution, and the clock of the last
// full-screen ad that the app-open ads obey too.
class IronSourceDemoScript final : public SingletonDontDestroy<IronSourceDemoScript>, public AdManagerLink {
public:
    enum class TypeOfRewardVideoResult : std::int32_t { success = 0, skip = 1 };

    // The engine build the game ships with, written to the log at start-up next to the SDK's own
    // integration report, so a log from a player's phone says which build produced it.
    static constexpr std::string_view ENGINE_VERSION = "bubbletea-engine 1.0.0";

    // Build setting: the SDK's application key.
    std::string appKey;

    std::function<void()> callBackReward;
    float lastTimeIntertisal = -15.0f;
    std::string placementInter;
    std::string placementReward;
    // Told of every interstitial request with its placement, shown or not (tools and traces).
    platform::Signal<std::string_view> onShowInterRequest;

    // The minimum seconds between full-screen ads, kept in the preference store (15 by default).
    static int TIME_SHOWINTERTITIAL_NOT_SHOWINTERTITIAL();
    static void TIME_SHOWINTERTITIAL_NOT_SHOWINTERTITIAL(int value);

    void ShowInter(std::string_view _placement) override;
    void ShowVideoReward(std::function<void()> _callBack, std::string_view _placement);
    void ShowBannerBottom();
    void HideBanner();
    bool CanShowAdsBecauseTimeInter() const;
    void ResetTimeInter();

    // The handlers that act on the SDK's notifications.
    void RewardedVideoAdRewardedEvent(const platform::AdPlacement& placement);
    void RewardedVideoAdShowFailedEvent(const platform::AdError& error);
    void InterstitialAdShowSucceededEvent();
    void InterstitialAdShowFailedEvent(const platform::AdError& error);
    void InterstitialAdClosedEvent();
    void ImpressionDataReadyEvent(const platform::ImpressionData& impressionData);

protected:
    void OnEnable() override;
    void Start() override;
    void OnApplicationPause(bool isPaused) override;

private:
    // The engine's real-time clock, in the single precision the pacing is computed in.
    float Now() const;
    bool Available() const;
    void SubscribeActing();
    void SubscribeDebugOnly();
};
