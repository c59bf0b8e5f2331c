#include "ads/OpenAdsManager.h"

#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "ads/IronSourceDemoScript.h"
#include "platform/Attribution.h"
#include "platform/Log.h"

namespace {

using Self = platform::Ref<OpenAdsManager>;

// What a pause-state change hands over: an ad shown from there has nobody waiting for it.
const std::function<void()>& DoNothing() {
    static const std::function<void()> nothing = [] {};
    return nothing;
}

// The SDK and its ads may outlive this scene (a restarted game runs on the same SDK), so the
// handlers hold a checked handle and go quiet once the manager is gone.
template <class... Args>
auto Handler(const Self& self, void (OpenAdsManager::*handler)(Args...)) {
    return [self, handler](Args... args) {
        if (OpenAdsManager* live = self.get()) (live->*handler)(args...);
    };
}

}  // namespace

bool OpenAdsManager::IsAdAvailable() const {
    if (!ad) return false;
    const std::chrono::duration<double, std::ratio<3600>> age = scene().device().UtcNow() - loadTime;
    return age.count() < MAX_AD_AGE_HOURS;
}

void OpenAdsManager::Start() {
    scene().appOpenAds().Initialize([] {});
    // The load does not wait for the initialisation: the loading screen is already counting down.
    LoadAd();
}

void OpenAdsManager::LoadAd() {
    const platform::AdRequest request{};
    const Self self = platform::RefTo(*this);
    scene().appOpenAds().Load(
        AD_UNIT_ID, platform::ScreenOrientation::Portrait, request,
        [self](std::shared_ptr<platform::AppOpenAd> loaded, std::optional<platform::LoadAdError> error) {
            OpenAdsManager* live = self.get();
            if (live == nullptr) return;
            if (error) {
                // No retry: without an ad no app-open ad shows for the rest of the run.
                live->scene().log().Info("Failed to load the ad. (reason: " + error->message + ")");
                return;
            }
            live->Subscribe(*loaded);
            live->ad = std::move(loaded);
            live->loadTime = live->scene().device().UtcNow();
        });
}

// Once per loaded ad, not at each show: a second show asked for before the ad is on screen (a
// pause and a resume in one frame) would otherwise have every notification of the one ad handled
// twice, and its revenue reported twice.
void OpenAdsManager::Subscribe(platform::AppOpenAd& loaded) {
    const Self self = platform::RefTo(*this);
    loaded.OnAdFullScreenContentClosed.Add(
        Handler(self, &OpenAdsManager::HandleAdDidDismissFullScreenContent));
    loaded.OnAdFullScreenContentFailed.Add(
        Handler(self, &OpenAdsManager::HandleAdFailedToPresentFullScreenContent));
    loaded.OnAdFullScreenContentOpened.Add(
        Handler(self, &OpenAdsManager::HandleAdDidPresentFullScreenContent));
    loaded.OnAdImpressionRecorded.Add(Handler(self, &OpenAdsManager::HandleAdDidRecordImpression));
    loaded.OnAdPaid.Add(Handler(self, &OpenAdsManager::HandlePaidEvent));
}

void OpenAdsManager::ShowAdIfAvailable(std::function<void()> _callBack) {
    if (_callBack) callBack_OpenAds_Success = _callBack;
    IronSourceDemoScript* ads = IronSourceDemoScript::Instance();
    if (IsAdAvailable() && !isShowingAd && ads != nullptr && ads->CanShowAdsBecauseTimeInter() &&
        canShowOpenAds) {
        ad->Show();
        return;
    }
    // Nothing to wait for: whoever asked goes on at once. The stored copy stays until replaced.
    if (_callBack) _callBack();
}

void OpenAdsManager::OnApplicationPause(bool /*pauseStatus*/) {
    // Leaving the game and coming back both offer an ad, once the loading screen is done.
    if (canShowOpenAdsPauseGame) ShowAdIfAvailable(DoNothing());
}

// The stored callback runs once per shown ad. It is taken out before it runs, so a callback
// that asks for the next ad keeps the one it stores.
void OpenAdsManager::HandleAdDidDismissFullScreenContent() {
    if (IronSourceDemoScript* ads = IronSourceDemoScript::Instance()) ads->ResetTimeInter();
    scene().log().Info("Closed app open ad");
    if (callBack_OpenAds_Success) {
        std::function<void()> callback = std::move(callBack_OpenAds_Success);
        callBack_OpenAds_Success = nullptr;
        callback();
    }
    ad = nullptr;
    isShowingAd = false;
    LoadAd();
}

void OpenAdsManager::HandleAdFailedToPresentFullScreenContent(const platform::AdError& error) {
    if (IronSourceDemoScript* ads = IronSourceDemoScript::Instance()) ads->ResetTimeInter();
    if (callBack_OpenAds_Success) {
        std::function<void()> callback = std::move(callBack_OpenAds_Success);
        callBack_OpenAds_Success = nullptr;
        callback();
    }
    scene().log().Info("Failed to present the ad (reason: " + error.description + ")");
    ad = nullptr;
    LoadAd();
}

void OpenAdsManager::HandleAdDidPresentFullScreenContent() {
    scene().log().Info("Displayed app open ad");
    isShowingAd = true;
}

void OpenAdsManager::HandleAdDidRecordImpression() {
    scene().log().Info("Recorded ad impression");
}

void OpenAdsManager::HandlePaidEvent(const platform::AdValue& value) {
    scene().log().Info("Received paid event. (currency: " + value.currencyCode +
                       ", value: " + std::to_string(value.value));
    platform::AttributionAdRevenue revenue;
    revenue.source = "admob_sdk";
    // Micro-units to currency units in single precision, widened only at the end: the amounts
    // reported to attribution depend on it.
    revenue.revenue = static_cast<double>(static_cast<float>(value.value) / 1000000.0f);
    revenue.currency = value.currencyCode;
    scene().attribution().TrackAdRevenue(revenue);
}
