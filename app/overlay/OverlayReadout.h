#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/overlay/FrameTiming.h"
#include "platform/Preferences.h"

namespace platform {
class Scene;
}

namespace services {
class ServiceStandIns;
}

// What the developer overlay shows, read in one go from the service stand-ins (which keep what
// the game sent them), the preference store and the game's managers in the scene. Reading
// changes nothing: the managers are looked up in the scene, never through their Instance(), which
// would make one that is missing, and every service is only asked what it already holds.
namespace overlay {

struct OverlayReadout {
    using PreferenceValue = std::variant<int, float, std::string>;
    using PreferenceValues = std::map<std::string, PreferenceValue, std::less<>>;
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    // Where the overlay reads from; all of them outlive it.
    struct Sources {
        services::ServiceStandIns& services;
        // What the store holds, by key: the preference interface can read a key but not list them.
        std::function<PreferenceValues()> storedValues;
        // How the frames the game's loop measured went in their last `spanMs`; none where the
        // loop does not measure them (the page does, around each frame the browser asks for).
        std::function<FrameTiming::Summary(double spanMs)> frames = {};
    };

    struct Event {
        std::string name;
        std::string parameters;  // "Name=value, Name=value"
    };

    struct Ads {
        // None before the ad manager is in the scene.
        std::optional<float> sinceLastFullScreenAd;
        int interval = 0;
        bool intervalPassed = false;
        bool interstitialReady = false;
        bool rewardedVideoAvailable = false;
        bool bannerShown = false;
        bool appOpenAdReady = false;
        bool fullScreenAdUp = false;
    };

    struct Reminder {
        std::string deliveryTime;  // "YYYY-MM-DD HH:MM" on the device's wall clock
        std::string title;
        std::string body;
    };

    // The newest events come first, at most this many.
    static constexpr std::size_t kEvents = 40;
    // The frames' work is summed up over this much of the latest time: long enough for a
    // percentile, short enough to follow what is on the screen.
    static constexpr double kFramesSpanMs = 2000.0;

    static OverlayReadout Read(const platform::Scene& scene, const Sources& sources);
    // A stored value as the overlay shows it and takes it back when edited.
    static std::string Text(const PreferenceValue& value);
    static const char* TypeName(const PreferenceValue& value);

    std::vector<Event> events;
    std::size_t eventsInAll = 0;
    Pairs userProperties;
    PreferenceValues preferences;
    Pairs remoteValues;
    std::string remoteFetch;  // the last fetch's status and time
    Ads ads;
    std::vector<Reminder> reminders;
    float frameSeconds = 0.0f;
    // None where the game's loop does not measure its frames.
    std::optional<FrameTiming::Summary> frames;
};

}  // namespace overlay
