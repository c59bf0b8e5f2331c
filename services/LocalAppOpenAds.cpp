#include "services/LocalAppOpenAds.h"

namespace services {

// One loaded test ad, presented at most once. The notifications still to come hold a weak view
// of it, so an ad the game has dropped before it came up raises nothing; once it is on screen the
// SDK keeps it until the player closes it.
class LocalAppOpenAds::Ad final : public platform::AppOpenAd, public std::enable_shared_from_this<Ad> {
public:
    explicit Ad(LocalAppOpenAds& sdk) : sdk_(&sdk) {}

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
            sdk->queue_->Post(sdk->showSeconds, [ad, sdk] {
                sdk->screen_->Release();
                sdk->Report("app_open_notification", {{"event", "closed"}});
                ad->OnAdFullScreenContentClosed.Raise();
            });
        });
    }

private:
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
    queue_->Post(loadLatency, [this, done = std::move(done)] {
        if (loadError) {
            Report("app_open_loaded", {{"error", *loadError}});
            if (done) done(nullptr, platform::LoadAdError{*loadError});
            return;
        }
        Report("app_open_loaded");
        if (done) done(std::make_shared<Ad>(*this), std::nullopt);
    });
}

}  // namespace services
