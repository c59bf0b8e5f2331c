#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/AppOpenAds.h"
#include "services/AdCards.h"
#include "services/FullScreenAdSlot.h"
#include "services/MainThreadQueue.h"
#include "services/ServiceReport.h"

namespace services {

// App-open test ads from this machine: a load takes its latency, a shown ad stays up for a while
// and pays its scripted value. A run scripts load and presentation failures. Like the real SDK it
// presents an ad once, and never while another full-screen ad is up. Once a window presents the
// cards, a shown ad stays up until the player closes its card.
class LocalAppOpenAds final : public platform::AppOpenAdSdk, public Reporting {
public:
    LocalAppOpenAds(MainThreadQueue& queue, FullScreenAdSlot& screen, AdCards& cards)
        : queue_(&queue), screen_(&screen), cards_(&cards) {}

    void Initialize(std::function<void()> done) override;
    void Load(std::string_view adUnitId, platform::ScreenOrientation orientation,
              const platform::AdRequest& request, LoadDone done) override;

    // Scripted behaviour.
    double loadLatency = 1.5;
    double showSeconds = 4.0;                 // how long a shown ad stays up when no one sees its card
    std::optional<std::string> loadError;     // the next loads fail with this message
    std::optional<std::string> presentError;  // the next shows fail with this message
    std::int64_t paidMicros = 1500000;
    std::string currency = "USD";

    int loads() const { return loads_; }

private:
    class Ad;

    MainThreadQueue* queue_;  // the services bundle owns all four
    FullScreenAdSlot* screen_;
    AdCards* cards_;
    int loads_ = 0;
};

}  // namespace services
