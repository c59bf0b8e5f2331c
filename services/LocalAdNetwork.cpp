/*
 * Plays an ad's life as tasks on the main-thread queue: requests change the state at once, and
 * their notifications are raised from posted tasks. Interstitials and rewarded videos share one
 * path: the show takes the screen slot, a posted task raises the opening events and the
 * impression, and KeepOnScreen later runs the close, which frees the slot before raising anything.
 * Banners use neither the slot nor the cards. The tasks capture this, so the network must outlive
 * those that still run.
 */
#include "services/LocalAdNetwork.h"

#include <charconv>

namespace services {

namespace {
const platform::AdError kNoFill{509, "No ads to show"};
const platform::AdError kShowError{520, "Show failed: the test ad could not be displayed"};

// The text is built at the moment of refusal, so it names the ad that was in the way even if that
// ad has closed by the time the notification is raised.
platform::AdError ScreenTaken(const FullScreenAdSlot& screen) {
    return {524, "Show failed: " + screen.RefusalText()};
}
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
        // The script is read when the latency ends, so a flag changed during the load still
        // counts. A failed load leaves interstitialReady_ alone, and an interstitial loaded
        // earlier can still be shown.
        if (interstitialLoadFails) {
            Report("ads_notification", {{"event", "InterstitialAdLoadFailedEvent"}});
            InterstitialAdLoadFailedEvent.Raise(kNoFill);
            InterstitialOnAdLoadFailedEvent.Raise(kNoFill);
            return;
        }
        // Set before the events, so a handler that shows the ad at once finds it ready.
        interstitialReady_ = true;
        Report("ads_notification", {{"event", "InterstitialAdReadyEvent"}});
        InterstitialAdReadyEvent.Raise();
        InterstitialOnAdReadyEvent.Raise(adInfo);
    });
}

void LocalAdNetwork::PostInterstitialShowFailed(const platform::AdError& error) {
    // The error is captured by value because callers may pass a temporary, which is gone when the
    // task runs.
    queue_->Post(0.0, [this, error] {
        Report("ads_notification", {{"event", "InterstitialAdShowFailedEvent"}});
        InterstitialAdShowFailedEvent.Raise(error);
        InterstitialOnAdShowFailedEvent.Raise(error, adInfo);
    });
}

void LocalAdNetwork::ShowInterstitial() {
    Report("ads_show_interstitial");
    // Refused before it starts: the loaded interstitial stays ready.
    if (screen_->taken()) {
        PostInterstitialShowFailed(ScreenTaken(*screen_));
        return;
    }
    const bool ready = interstitialReady_;
    // Cleared before the outcome is known: a scripted failure uses up the loaded interstitial too,
    // and the next show fails until another load completes. A rewarded video whose show fails
    // stays available instead.
    interstitialReady_ = false;
    if (!ready || interstitialShowFails) {
        PostInterstitialShowFailed(kShowError);
        return;
    }
    // Taken here rather than in the posted task, so a second show requested before the ad opens is
    // already refused.
    screen_->Take("interstitial");
    queue_->Post(0.0, [this] {
        InterstitialAdOpenedEvent.Raise();
        InterstitialOnAdOpenedEvent.Raise(adInfo);
        Report("ads_notification", {{"event", "InterstitialAdShowSucceededEvent"}});
        InterstitialAdShowSucceededEvent.Raise();
        InterstitialOnAdShowSucceededEvent.Raise(adInfo);
        RaiseImpression("interstitial");
        KeepOnScreen(AdCards::Kind::Interstitial, kInterstitialPlacement, [this](bool) {
            // Off the screen before anyone hears of the close: a handler may show the next ad.
            screen_->Release();
            Report("ads_notification", {{"event", "InterstitialAdClosedEvent"}});
            InterstitialAdClosedEvent.Raise();
            InterstitialOnAdClosedEvent.Raise(adInfo);
        });
    });
}

// Whether cards are presented is checked once, as the ad opens, and that decides for this ad
// between the clock and the player. With showSeconds at 5.0 and no cards, close runs five seconds
// after opening, with true only if rewardOutcome is Rewarded by then. With cards, the flag is
// whatever the card passes as earned. Interstitials ignore it.
void LocalAdNetwork::KeepOnScreen(AdCards::Kind kind, const std::string& placement,
                                  std::function<void(bool)> close) {
    if (!cards_->presented()) {
        // What the script says when the ad closes, not when it opened.
        queue_->Post(showSeconds,
                     [this, close = std::move(close)] { close(rewardOutcome == RewardOutcome::Rewarded); });
        return;
    }
    // The player closes the card between frames; the game hears of it in the next one.
    cards_->Open(kind, placement, [this, close = std::move(close)](bool earned) {
        queue_->Post(0.0, [close, earned] { close(earned); });
    });
}

void LocalAdNetwork::LoadRewardedVideo() {
    Report("ads_load_rewarded_video");
    LoadNextRewardedVideo();
}

// The load itself, which the network also starts by itself once a shown video is closed.
void LocalAdNetwork::LoadNextRewardedVideo() {
    queue_->Post(loadLatency, [this] {
        // A load can also take availability away: if the script says none when the latency ends, a
        // video that was available is lost. The event is raised even when the value has not
        // changed.
        rewardedAvailable_ = rewardedVideoAvailable;
        RewardedVideoAvailabilityChangedEvent.Raise(rewardedAvailable_);
        if (rewardedAvailable_)
            RewardedVideoOnAdAvailableEvent.Raise(adInfo);
        else
            RewardedVideoOnAdUnavailableEvent.Raise();
    });
}

void LocalAdNetwork::PostRewardedVideoShowFailed(const platform::AdError& error) {
    queue_->Post(0.0, [this, error] {
        Report("ads_notification", {{"event", "RewardedVideoAdShowFailedEvent"}});
        RewardedVideoAdShowFailedEvent.Raise(error);
        RewardedVideoOnAdShowFailedEvent.Raise(error, adInfo);
    });
}

void LocalAdNetwork::ShowRewardedVideo() {
    Report("ads_show_rewarded_video");
    // A video that is not shown stays loaded.
    if (screen_->taken()) {
        PostRewardedVideoShowFailed(ScreenTaken(*screen_));
        return;
    }
    // These failures and the refusal above return before rewardedAvailable_ is touched, so the
    // game can try the same video again without a new load.
    if (rewardOutcome == RewardOutcome::ShowFails || !rewardedAvailable_) {
        PostRewardedVideoShowFailed(kShowError);
        return;
    }
    // The video is used up: a second request before the next load completes finds none.
    rewardedAvailable_ = false;
    screen_->Take("rewarded video");
    queue_->Post(0.0, [this] {
        // Handlers hear that no video is left before they hear of the opening, matching the flag
        // that the show cleared when it was requested.
        RewardedVideoAvailabilityChangedEvent.Raise(false);
        RewardedVideoOnAdUnavailableEvent.Raise();
        RewardedVideoAdOpenedEvent.Raise();
        RewardedVideoOnAdOpenedEvent.Raise(adInfo);
        RewardedVideoAdStartedEvent.Raise();
        RaiseImpression("rewarded_video");
        KeepOnScreen(AdCards::Kind::RewardedVideo, rewardPlacement.placementName,
                     [this](bool rewarded) { CloseRewardedVideo(rewarded); });
    });
}

// The order matters to handlers: the slot is free first, so any of them may show another ad; the
// reward comes before the close, so a close handler can already know whether it was paid; the next
// load is posted last, after every handler has run.
void LocalAdNetwork::CloseRewardedVideo(bool rewarded) {
    screen_->Release();
    RewardedVideoAdEndedEvent.Raise();
    if (rewarded) {
        Report("ads_notification", {{"event", "RewardedVideoAdRewardedEvent"}});
        RewardedVideoAdRewardedEvent.Raise(rewardPlacement);
        RewardedVideoOnAdRewardedEvent.Raise(rewardPlacement, adInfo);
    }
    Report("ads_notification", {{"event", "RewardedVideoAdClosedEvent"}});
    RewardedVideoAdClosedEvent.Raise();
    RewardedVideoOnAdClosedEvent.Raise(adInfo);
    LoadNextRewardedVideo();
}

void LocalAdNetwork::LoadBanner(platform::BannerSize size, platform::BannerPosition position) {
    Report("ads_load_banner",
           {{"size", std::string(platform::BannerSizeName(size))},
            {"position", position == platform::BannerPosition::Bottom ? "bottom" : "top"}});
    // Unlike the other loads, a banner's outcome is fixed at the request: changing bannerLoadFails
    // during the latency affects only later loads.
    const bool fails = bannerLoadFails;
    queue_->Post(loadLatency, [this, fails, destroyed = bannersDestroyed_] {
        // A load requested at count 0 and followed by DestroyBanner finds 1 here and ends without
        // any event. A load requested after that destroy captures 1 and goes through.
        if (destroyed != bannersDestroyed_) return;
        if (fails) {
            Report("ads_notification", {{"event", "BannerAdLoadFailedEvent"}});
            BannerAdLoadFailedEvent.Raise(kNoFill);
            BannerOnAdLoadFailedEvent.Raise(kNoFill);
            return;
        }
        bannerShown_ = true;
        BannerAdLoadedEvent.Raise();
        BannerOnAdLoadedEvent.Raise(adInfo);
        RaiseImpression("banner");
    });
}

void LocalAdNetwork::DestroyBanner() {
    Report("ads_destroy_banner");
    bannerShown_ = false;
    // Counted even when no banner is shown, since a load may still be waiting in the queue.
    ++bannersDestroyed_;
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
    // Built once, so both events carry the same values even if a handler of the first changes the
    // script.
    const platform::ImpressionData data = Impression(unit);
    Report("ads_notification", {{"event", "ImpressionDataReadyEvent"}, {"unit", unit}});
    ImpressionSuccessEvent.Raise(data);
    ImpressionDataReadyEvent.Raise(data);
}

}  // namespace services
