/*
 * Gathers a snapshot of the game's state as plain values and display text. Read fills one fresh
 * OverlayReadout through a helper per source: analytics, remote config, ads and reminders, with
 * preferences and frame timing coming from optional callbacks. A source that is absent leaves its
 * fields at their defaults, so the caller gets a complete struct either way. Text and TypeName
 * work apart from Read, turning a single stored value into what is displayed for it.
 */
#include "app/overlay/OverlayReadout.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <type_traits>

#include "ads/IronSourceDemoScript.h"
#include "ads/OpenAdsManager.h"
#include "platform/EngineHost.h"
#include "services/LocalNotifications.h"
#include "services/ServiceStandIns.h"

namespace overlay {

namespace {

// Testing the text itself for the separator works because each entry adds at least its equals
// sign, even with an empty name and value.
std::string ParameterText(const std::vector<platform::AnalyticsParameter>& parameters) {
    std::string text;
    for (const platform::AnalyticsParameter& p : parameters) {
        if (!text.empty()) text += ", ";
        text += p.name;
        text += '=';
        std::visit(
            [&text](const auto& v) {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                    text += v;
                else
                    text += std::to_string(v);
            },
            p.value);
    }
    return text;
}

// Prints the time point as it stands, with no zone conversion, so the caller's clock decides
// whether the text is UTC or local time. Flooring rounds towards the past on both sides of the
// epoch: one millisecond before 1970 falls on day -1 with 86399999 ms elapsed, and prints as
// 1969-12-31 23:59.
template <class Clock>
std::string DateText(std::chrono::time_point<Clock, std::chrono::milliseconds> at) {
    const auto day = std::chrono::floor<std::chrono::days>(at);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss clock{std::chrono::floor<std::chrono::minutes>(at - day)};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()));
    return text;
}

const char* FetchStatusName(platform::LastFetchStatus status) {
    switch (status) {
        case platform::LastFetchStatus::Success:
            return "fetched";
        case platform::LastFetchStatus::Failure:
            return "fetch failed";
        case platform::LastFetchStatus::Pending:
            break;
    }
    return "not fetched yet";
}

void ReadAnalytics(const services::LocalAnalytics& analytics, OverlayReadout& out) {
    const auto& events = analytics.events();
    out.eventsInAll = events.size();
    // Walks from the back because the newest events are stored last. With 100 events held,
    // eventsInAll is 100 and the list takes indexes 99 down to 60.
    for (auto it = events.rbegin(); it != events.rend() && out.events.size() < OverlayReadout::kEvents; ++it)
        out.events.push_back({it->name, ParameterText(it->parameters)});
    for (const auto& [name, value] : analytics.userProperties()) out.userProperties.emplace_back(name, value);
}

void ReadRemoteConfig(const services::LocalRemoteConfig& config, OverlayReadout& out) {
    for (const auto& [key, value] : config.AllValues()) out.remoteValues.emplace_back(key, value.text);
    const platform::ConfigInfo info = config.Info();
    out.remoteFetch = FetchStatusName(info.lastFetchStatus);
    // While the status is pending there is no finished fetch to date, so the text stays without a
    // time.
    if (info.lastFetchStatus != platform::LastFetchStatus::Pending)
        out.remoteFetch += " at " + DateText(info.fetchTime) + " UTC";
}

void ReadAds(const platform::Scene& scene, services::ServiceStandIns& services, OverlayReadout::Ads& out) {
    if (const auto* ads = scene.FindFirstActive<IronSourceDemoScript>()) {
        // Both times count seconds on the scene's realtime clock; the subtraction is done in
        // double and only the difference is narrowed.
        out.sinceLastFullScreenAd =
            static_cast<float>(scene.time().realtimeSinceStartup) - ads->lastTimeIntertisal;
        out.interval = IronSourceDemoScript::TIME_SHOWINTERTITIAL_NOT_SHOWINTERTITIAL();
        out.intervalPassed = ads->CanShowAdsBecauseTimeInter();
    }
    if (const auto* openAds = scene.FindFirstActive<OpenAdsManager>())
        out.appOpenAdReady = openAds->IsAdAvailable();
    out.interstitialReady = services.adNetwork.IsInterstitialReady();
    out.rewardedVideoAvailable = services.adNetwork.IsRewardedVideoAvailable();
    out.bannerShown = services.adNetwork.bannerShown();
    out.fullScreenAdUp = services.adScreen.taken();
}

void ReadReminders(const services::ServiceStandIns& services, OverlayReadout& out) {
    const services::LocalNotifications* notifications = services.notifications.get();
    if (notifications == nullptr) return;
    for (const platform::PendingNotification& pending : notifications->scheduled()) {
        const platform::GameNotification& n = pending.notification;
        out.reminders.push_back({DateText(n.deliveryTime), n.title, n.body});
    }
}

}  // namespace

OverlayReadout OverlayReadout::Read(const platform::Scene& scene, const Sources& sources) {
    OverlayReadout out;
    ReadAnalytics(sources.services.analytics, out);
    // Calling an empty std::function throws, so both callbacks are tested before use.
    if (sources.storedValues) out.preferences = sources.storedValues();
    ReadRemoteConfig(sources.services.remoteConfig, out);
    ReadAds(scene, sources.services, out.ads);
    ReadReminders(sources.services, out);
    out.frameSeconds = scene.time().unscaledDeltaTime;
    if (sources.frames) out.frames = sources.frames(kFramesSpanMs);
    return out;
}

std::string OverlayReadout::Text(const PreferenceValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* number = std::get_if<int>(&value)) return std::to_string(*number);
    // The shortest text that reads back as the same float, so an edit left as shown changes nothing.
    char text[32];
    // Without a format or precision, to_chars picks the shortest round-trip form: 0.1f gives
    // "0.1", where std::to_string would give "0.100000". It writes no terminating null, hence the
    // string built from the two pointers.
    const auto [end, error] = std::to_chars(text, text + sizeof text, std::get<float>(value));
    return error == std::errc() ? std::string(text, end) : std::string();
}

const char* OverlayReadout::TypeName(const PreferenceValue& value) {
    // Indexed by the variant's alternative, so the order must match PreferenceValue's: int, float,
    // std::string.
    static constexpr const char* kNames[] = {"int", "float", "text"};
    return kNames[value.index()];
}

}  // namespace overlay
