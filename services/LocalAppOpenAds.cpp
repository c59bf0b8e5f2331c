#include "services/LocalAppOpenAds.h"

namespace services {

// One loaded test ad. It holds a weak view of itself for its delayed notifications, so an ad the
// game has dropped raises nothing.
class LocalAppOpenAds::Ad final : public platform::AppOpenAd, public std::enable_shared_from_this<Ad> {
public:
    explicit Ad(LocalAppOpenAds& sdk) : sdk_(&sdk) {}

    void Show() override {
        sdk_->Report("app_open_show");
        std::weak_ptr<Ad> self = weak_from_this();
        LocalAppOpenAds* sdk = sdk_;
        sdk->queue_->Post(0.0, [self, sdk] {
            std::shared_ptr<Ad> ad = self.lock();
            if (!ad) return;
            if (sdk->presentError) {
                sdk->Report("app_open_notification", {{"event", "failed"}, {"message", *sdk->presentError}});
                ad->OnAdFullScreenContentFailed.Raise(platform::AdError{1, *sdk->presentError});
                return;
            }
            sdk->Report("app_open_notification", {{"event", "opened"}});
            ad->OnAdFullScreenContentOpened.Raise();
            ad->OnAdImpressionRecorded.Raise();
            ad->OnAdPaid.Raise(platform::AdValue{sdk->paidMicros, sdk->currency});
            sdk->queue_->Post(sdk->showSeconds, [self, sdk] {
                if (std::shared_ptr<Ad> shown = self.lock()) {
                    sdk->Report("app_open_notification", {{"event", "closed"}});
                    shown->OnAdFullScreenContentClosed.Raise();
                }
            });
        });
    }

private:
    LocalAppOpenAds* sdk_;  // the services bundle outlives every ad the game holds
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
