#include "services/AdFailures.h"

#include <algorithm>
#include <vector>

namespace services {

namespace {

struct Failure {
    std::string_view name;
    // A plain function pointer is enough because the table's lambdas capture nothing.
    void (*apply)(ServiceStandIns&);
};

// The failed app-open ads say what a real SDK says without an ad to give.
constexpr Failure kFailures[] = {
    {"interstitial-load", [](ServiceStandIns& s) { s.adNetwork.interstitialLoadFails = true; }},
    {"interstitial-show", [](ServiceStandIns& s) { s.adNetwork.interstitialShowFails = true; }},
    {"rewarded-load", [](ServiceStandIns& s) { s.adNetwork.rewardedVideoAvailable = false; }},
    {"rewarded-show",
     [](ServiceStandIns& s) { s.adNetwork.rewardOutcome = LocalAdNetwork::RewardOutcome::ShowFails; }},
    {"banner-load", [](ServiceStandIns& s) { s.adNetwork.bannerLoadFails = true; }},
    {"app-open-load", [](ServiceStandIns& s) { s.appOpenAds.loadError = "No fill."; }},
    {"app-open-present",
     [](ServiceStandIns& s) { s.appOpenAds.presentError = "The ad could not be presented."; }},
};

// An empty list names nothing.
std::vector<std::string_view> Split(std::string_view list) {
    std::vector<std::string_view> names;
    if (list.empty()) return names;
    // Running up to and including size() keeps an empty last piece: "a," gives "a" and "", and
    // Check rejects the empty one.
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        names.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return names;
}

const Failure* Find(std::string_view name) {
    for (const Failure& failure : kFailures)
        if (failure.name == name) return &failure;
    return nullptr;
}

}  // namespace

std::string AdFailures::Names() {
    std::string names;
    for (const Failure& failure : kFailures) names += (names.empty() ? "" : ", ") + std::string(failure.name);
    return names;
}

// Stops at the first unknown name and writes error only then; an empty list passes.
bool AdFailures::Check(std::string_view list, std::string& error) {
    for (std::string_view name : Split(list))
        if (Find(name) == nullptr) {
            error = "unknown ad failure '" + std::string(name) + "'; expected one of " + Names();
            return false;
        }
    return true;
}

// Skips unknown names silently, so call Check first to have them reported.
void AdFailures::Apply(std::string_view list, ServiceStandIns& services) {
    for (std::string_view name : Split(list))
        if (const Failure* failure = Find(name)) failure->apply(services);
}

}  // namespace services
