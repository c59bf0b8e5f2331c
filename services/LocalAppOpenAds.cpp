#include "services/LocalAppOpenAds.h"

namespace services {

// One loaded test ad, presented at most once. The notifications still to come hold a weak view
// of it, so an ad the game has dropped before it came up raises nothing; once it is on screen the
// SDK keeps it until the player closes it.
class LocalAppOpenAds::Ad final : public platform::AppOpenAd, public std::enable_shared_from_this<Ad> {
public:
    Ad(LocalAppOpenAds& sdk, std::string unit) : sdk_(&sdk), unit_(std::move(unit)) {}

    void Show() override {
        sdk_->Report("app_open_show");
        if (presented_) return Fail({2, "The ad has already been shown."});
        if (sdk_->screen_->taken()) return Fail({3, "Show failed: " + sdk_->screen_->RefusalText()});
        if (sdk_->presentError) return Fail({1, *sdk_->presentError});
        presented_ = true;
        sdk_->screen_->Take("app-open ad");
        LocalAppOpenAds* sdk = sdk_;
        sdk->queue_->Post(0.0, [self = weak_from_this(), sdk] {
            std::shared_ptr<Ad> ad = self.lock();
            if (!ad) {
                sdk->screen_->Release();
                return;
            }
            sdk->Report("app_open_notification", {{"event", "opened"}});
            ad->OnAdFullScreenContentOpened.Raise();
            ad->OnAdImpressionRecorded.Raise();
            ad->OnAdPaid.Raise(platform::AdValue{sdk->paidMicros, sdk->currency});
            ad->KeepOnScreen();
        });
    }

private:
    void KeepOnScreen() {
        LocalAppOpenAds* sdk = sdk_;
        auto close = [ad = shared_from_this(), sdk] {
            sdk->screen_->Release();
            sdk->Report("app_open_notification", {{"event", "closed"}});
            ad->OnAdFullScreenContentClosed.Raise();
        };
        if (!sdk->cards_->presented()) {
            sdk->queue_->Post(sdk->showSeconds, std::move(close));
            return;
        }
        // Its card names the ad unit, the one placement an app-open ad has. The player closes it
        // between frames; the game hears of it in the next one.
        sdk->cards_->Open(AdCards::Kind::AppOpen, unit_,
                          [sdk, close = std::move(close)](bool) { sdk->queue_->Post(0.0, close); });
    }

    void Fail(const platform::AdError& error) {
        LocalAppOpenAds* sdk = sdk_;
        sdk->queue_->Post(0.0, [self = weak_from_this(), sdk, error] {
            std::shared_ptr<Ad> ad = self.lock();
            if (!ad) return;
            sdk->Report("app_open_notification", {{"event", "failed"}, {"message", error.description}});
            ad->OnAdFullScreenContentFailed.Raise(error);
        });
    }

    LocalAppOpenAds* sdk_;  // the services bundle outlives every ad the game holds
    std::string unit_;
    bool presented_ = false;
};

void LocalAppOpenAds::Initialize(std::function<void()> done) {
    Report("app_open_init");
    queue_->Post(0.1, [done = std::move(done)] {
        if (done) done();
    });
}

void LocalAppOpenAds::Load(std::string_view adUnitId, platform::ScreenOrientation orientation,
                           const platform::AdRequest&, LoadDone done) {
    ++loads_;
    Report(
        "app_open_load",
        {{"unit", std::string(adUnitId)},
         {"orientation", orientation == platform::ScreenOrientation::Portrait ? "portrait" : "landscape"}});
    queue_->Post(loadLatency, [this, unit = std::string(adUnitId), done = std::move(done)] {
        if (loadError) {
            Report("app_open_loaded", {{"error", *loadError}});
            if (done) done(nullptr, platform::LoadAdError{*loadError});
            return;
        }
        Report("app_open_loaded");
        if (done) done(std::make_shared<Ad>(*this, unit), std::nullopt);
    });
}

}  // namespace services
