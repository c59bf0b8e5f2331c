#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/AdMediation.h"
#include "platform/host/Signal.h"

namespace platform {

enum class ScreenOrientation { Portrait, Landscape };

// Targeting of an ad request; the game sends an empty one.
struct AdRequest {};

// The revenue of a shown ad, in millionths of the currency unit.
struct AdValue {
    std::int64_t value = 0;
    std::string currencyCode;
};

struct LoadAdError {
    std::string message;
};

// One loaded app-open ad, shown at most once. Its notifications are raised on the main thread.
class AppOpenAd {
public:
    virtual ~AppOpenAd() = default;
    virtual void Show() = 0;

    Signal<> OnAdFullScreenContentClosed;
    Signal<const AdError&> OnAdFullScreenContentFailed;
    Signal<> OnAdFullScreenContentOpened;
    Signal<> OnAdImpressionRecorded;
    Signal<const AdValue&> OnAdPaid;
};

// The app-open ad SDK: initialisation and loading. A load completes with an ad or an error.
class AppOpenAdSdk {
public:
    using LoadDone = std::function<void(std::shared_ptr<AppOpenAd> ad, std::optional<LoadAdError> error)>;

    virtual ~AppOpenAdSdk() = default;
    virtual void Initialize(std::function<void()> done) = 0;
    virtual void Load(std::string_view adUnitId, ScreenOrientation orientation, const AdRequest& request,
                      LoadDone done) = 0;
};

}  // namespace platform
