/*
 * Plays the script lines that set how the headless platform's services behave: analytics, remote
 * config, ads, app-open ads, network and push. A line arrives already split into words and passes
 * through three steps, in this order: Recognises claims it by its first word, Check answers with
 * an empty string or with the accepted forms, and Apply writes it into the platform. Apply indexes
 * words and drops parse results without testing them, so it relies on Check having accepted the
 * same words. Nothing is kept here between lines; whatever lasts is held by the platform passed
 * in.
 */
#include "app/scenario/ServiceScript.h"

#include <cstdint>
#include <limits>

#include "app/numbers/PlainNumber.h"
#include "backends/headless/HeadlessPlatform.h"
#include "platform/Analytics.h"

namespace {

using Words = std::vector<std::string>;
using services::LocalAdNetwork;
using services::LocalRemoteConfig;

// The size is compared first, which keeps w[0] and w[1] in range; a caller that passes b must
// therefore ask for a size of at least 2.
bool Is(const Words& w, std::size_t size, const char* a, const char* b = nullptr) {
    return w.size() == size && w[0] == a && (b == nullptr || w[1] == b);
}

// The numbers of a service line follow the rule of every number of the file (PlainNumber).
bool Number(const std::string& text, double& value) {
    const std::optional<double> read = PlainNumber::Decimal(text, 0.0, std::numeric_limits<double>::max());
    // On a refused text the caller's value keeps what it had, and the same holds for Whole, Status
    // and FetchResult.
    if (read) value = *read;
    return read.has_value();
}

bool Whole(const std::string& text, std::int64_t& value) {
    const std::optional<std::int64_t> read =
        PlainNumber::Whole(text, 0, std::numeric_limits<std::int64_t>::max());
    if (read) value = *read;
    return read.has_value();
}

bool Status(const std::string& name, platform::DependencyStatus& status) {
    // The walk relies on the enumerators running from 0 without gaps and on UnavailableOther being
    // the last; one added after it would not be found by name.
    for (int i = 0; i <= static_cast<int>(platform::DependencyStatus::UnavailableOther); ++i) {
        const auto s = static_cast<platform::DependencyStatus>(i);
        if (platform::DependencyStatusName(s) == name) {
            status = s;
            return true;
        }
    }
    return false;
}

// These words are repeated in the usage text Check returns for remote, so a new result has to be
// added in both places.
bool FetchResult(const std::string& name, LocalRemoteConfig::FetchResult& result) {
    if (name == "success")
        result = LocalRemoteConfig::FetchResult::Success;
    else if (name == "canceled")
        result = LocalRemoteConfig::FetchResult::Canceled;
    else if (name == "error")
        result = LocalRemoteConfig::FetchResult::Error;
    else if (name == "throttled")
        result = LocalRemoteConfig::FetchResult::Throttled;
    else if (name == "pending")
        result = LocalRemoteConfig::FetchResult::Pending;
    else if (name == "other-failure")
        result = LocalRemoteConfig::FetchResult::OtherFailure;
    else
        return false;
    return true;
}

// Joins the words from index `from` with single spaces: push message shop Big sale, from 3, gives
// "Big sale". The result is empty when no word is left.
std::string Rest(const Words& w, std::size_t from) {
    std::string text;
    for (std::size_t i = from; i < w.size(); ++i) text += (i > from ? " " : "") + w[i];
    return text;
}

}  // namespace

bool ServiceScript::Recognises(const Words& w) {
    if (w.empty()) return false;
    const std::string& v = w[0];
    return v == "analytics" || v == "remote" || v == "ads" || v == "app-open" || v == "network" ||
           v == "push";
}

// Needs at least one word, since w[0] is read at once. The parsed status, fetch result and numbers
// are thrown away; parsing here only proves that Apply can parse them again.
std::string ServiceScript::Check(const Words& w) {
    const std::string& v = w[0];
    platform::DependencyStatus status{};
    LocalRemoteConfig::FetchResult fetch{};
    double number = 0.0;
    std::int64_t whole = 0;
    if (v == "analytics") {
        if (Is(w, 3, "analytics", "dependencies") && Status(w[2], status)) return {};
        if (Is(w, 3, "analytics", "properties") && (w[2] == "refused" || w[2] == "accepted")) return {};
        return "analytics dependencies <Available|UnavailableMissing|...> or analytics properties "
               "refused|accepted";
    }
    if (v == "remote") {
        // Exactly four words, so the text has to be a single word; unlike the messages below, it
        // is not joined from the rest of the line.
        if (w.size() == 4 && w[1] == "value") return {};
        if (Is(w, 3, "remote", "missing")) return {};
        if (Is(w, 3, "remote", "fetch") && FetchResult(w[2], fetch)) return {};
        if (Is(w, 3, "remote", "activation") && (w[2] == "fails" || w[2] == "works")) return {};
        return "remote value <key> <text>, remote missing <key>, remote fetch "
               "success|canceled|error|throttled|pending|other-failure or remote activation fails|works";
    }
    if (v == "ads") {
        if (Is(w, 3, "ads", "interstitial") &&
            (w[2] == "loads" || w[2] == "load-fails" || w[2] == "shows" || w[2] == "show-fails"))
            return {};
        if (Is(w, 3, "ads", "rewarded") && (w[2] == "available" || w[2] == "unavailable" ||
                                            w[2] == "rewarded" || w[2] == "closed" || w[2] == "show-fails"))
            return {};
        if (Is(w, 3, "ads", "banner") && (w[2] == "loads" || w[2] == "load-fails")) return {};
        if (Is(w, 3, "ads", "revenue") && (w[2] == "none" || Number(w[2], number))) return {};
        return "ads interstitial loads|load-fails|shows|show-fails, ads rewarded "
               "available|unavailable|rewarded|closed|show-fails, ads banner loads|load-fails or ads revenue "
               "<amount>|none";
    }
    if (v == "app-open") {
        // "works" ends the line, while "fails" needs at least one word of message: app-open load
        // fails is refused, app-open load fails no fill passes.
        if (w.size() >= 3 && (w[1] == "load" || w[1] == "present") &&
            ((w.size() == 3 && w[2] == "works") || (w.size() >= 4 && w[2] == "fails")))
            return {};
        if (w.size() == 4 && w[1] == "paid" && Whole(w[2], whole)) return {};
        return "app-open load works|fails <message>, app-open present works|fails <message> or app-open paid "
               "<micros> <currency>";
    }
    if (v == "network") {
        if (Is(w, 2, "network") && (w[1] == "online" || w[1] == "offline")) return {};
        return "network online or network offline";
    }
    // No test of the first word: push is the one left of those Recognises accepts, so a new
    // service word needs its own branch above, and one in Apply too.
    if (w.size() >= 4 && w[1] == "message") return {};
    return "push message <from> <body>";
}

void ServiceScript::Apply(const Words& w, headless::HeadlessPlatform& platform) {
    const std::string& v = w[0];
    if (v == "analytics") {
        if (w[1] == "dependencies")
            Status(w[2], platform.services.analytics.dependencyStatus);
        else
            platform.services.analytics.refuseUserProperties = w[2] == "refused";
    } else if (v == "remote") {
        if (w[1] == "value")
            platform.services.remoteConfig.serverTemplate[w[2]] = w[3];
        else if (w[1] == "missing")
            platform.services.remoteConfig.serverTemplate.erase(w[2]);
        else if (w[1] == "fetch")
            FetchResult(w[2], platform.services.remoteConfig.fetchResult);
        else
            platform.services.remoteConfig.activationFails = w[2] == "fails";
    } else if (v == "ads") {
        LocalAdNetwork& ads = platform.services.adNetwork;
        if (w[1] == "interstitial") {
            // Loading and showing are separate flags, and a line changes one of them; the other
            // keeps what an earlier line set.
            if (w[2] == "loads" || w[2] == "load-fails") ads.interstitialLoadFails = w[2] == "load-fails";
            if (w[2] == "shows" || w[2] == "show-fails") ads.interstitialShowFails = w[2] == "show-fails";
        } else if (w[1] == "rewarded") {
            if (w[2] == "available" || w[2] == "unavailable")
                ads.rewardedVideoAvailable = w[2] == "available";
            // The three outcomes share one field, so the latest line wins, whatever the
            // availability is.
            if (w[2] == "rewarded") ads.rewardOutcome = LocalAdNetwork::RewardOutcome::Rewarded;
            if (w[2] == "closed") ads.rewardOutcome = LocalAdNetwork::RewardOutcome::ClosedWithoutReward;
            if (w[2] == "show-fails") ads.rewardOutcome = LocalAdNetwork::RewardOutcome::ShowFails;
        } else if (w[1] == "banner") {
            ads.bannerLoadFails = w[2] == "load-fails";
        } else {
            double amount = 0.0;
            // "none" empties the optional, which is a different state from holding an amount of
            // zero.
            if (w[2] == "none")
                ads.impressionRevenue.reset();
            else if (Number(w[2], amount))
                ads.impressionRevenue = amount;
        }
    } else if (v == "app-open") {
        services::LocalAppOpenAds& openAds = platform.services.appOpenAds;
        if (w[1] == "paid") {
            Whole(w[2], openAds.paidMicros);
            openAds.currency = w[3];
        } else {
            // An empty optional means the step works, and a text makes it fail with that message:
            // app-open load fails no fill stores "no fill" in loadError and leaves presentError
            // alone.
            std::optional<std::string>& failure = w[1] == "load" ? openAds.loadError : openAds.presentError;
            if (w[2] == "works")
                failure.reset();
            else
                failure = Rest(w, 3);
        }
    } else if (v == "network") {
        platform.device.SetReachability(w[1] == "online"
                                            ? platform::NetworkReachability::ReachableViaLocalAreaNetwork
                                            : platform::NetworkReachability::NotReachable);
    } else {
        // Hands over a new message each time it is applied, so a repeated line sends twice,
        // whereas repeating a setting changes nothing more.
        platform.services.pushMessaging.Send(platform::PushMessage{w[2], Rest(w, 3)});
    }
}
