#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/SingletonDontDestroy.h"
#include "platform/AppOpenAds.h"
#include "platform/Device.h"

// App-open ads: one preloaded ad, shown when the loading screen finishes and whenever the pause
// state changes, never when it is 4 hours old, within the shared interval of full-screen ads or
// while an interstitial or rewarded video is under way.
class OpenAdsManager final : public SingletonDontDestroy<OpenAdsManager> {
public:
    static constexpr double MAX_AD_AGE_HOURS = 4.0;

    // Build setting: the app-open ad unit identifier.
    std::string AD_UNIT_ID;

    std::shared_ptr<platform::AppOpenAd> ad;
    bool isShowingAd = false;
    platform::UtcTime loadTime{};
    std::function<void()> callBack_OpenAds_Success;
    bool canShowOpenAdsPauseGame = false;
    bool canShowOpenAds = true;

    bool IsAdAvailable() const;
    void ShowAdIfAvailable(std::function<void()> _callBack);
    void LoadAd();

    void HandleAdDidDismissFullScreenContent();
    void HandleAdFailedToPresentFullScreenContent(const platform::AdError& error);
    void HandleAdDidPresentFullScreenContent();
    void HandleAdDidRecordImpression();
    void HandlePaidEvent(const platform::AdValue& value);

protected:
    void Start() override;
    void OnApplicationPause(bool pauseStatus) override;

private:
    void Subscribe(platform::AppOpenAd& loaded);
};
