/*
 * Plays a configuration service from memory: a fetch copies serverTemplate into fetched_, an
 * activation copies fetched_ into active_, and AllValues lays active_ over defaults_. Fetches and
 * activations report at once but do their work from the queue, so the scripted fields count as
 * they stand when the work runs, not when the call was made. Each fetch result except a cancelled
 * one also updates info_, which callers read through Info.
 */
#include "services/LocalRemoteConfig.h"

namespace services {

namespace {
std::string OutcomeName(platform::TaskOutcome outcome) {
    switch (outcome) {
        case platform::TaskOutcome::Completed:
            return "completed";
        case platform::TaskOutcome::Faulted:
            return "faulted";
        case platform::TaskOutcome::Canceled:
            return "canceled";
    }
    return "?";
}
}  // namespace

void LocalRemoteConfig::SetDefaultsAsync(const std::map<std::string, std::string>& defaults,
                                         std::function<void(platform::TaskOutcome)> done) {
    // The defaults are replaced, not merged, and take effect at once; only the callback waits for
    // the latency.
    defaults_ = defaults;
    Report("remote_set_defaults", {{"count", std::to_string(defaults.size())}});
    queue_->Post(latency, [done = std::move(done)] {
        if (done) done(platform::TaskOutcome::Completed);
    });
}

// Runs inside the posted work and ends as fetchResult says. The outcome alone does not show that
// values arrived: a pending fetch also returns Completed, and only info_ tells it from a success.
platform::TaskOutcome LocalRemoteConfig::Fetch() {
    switch (fetchResult) {
        case FetchResult::Success:
            // A copy, so later edits of the template stay unseen until the next successful fetch.
            fetched_ = serverTemplate;
            hasFetched_ = true;
            info_.lastFetchStatus = platform::LastFetchStatus::Success;
            info_.fetchTime = device_->UtcNow();
            return platform::TaskOutcome::Completed;
        case FetchResult::Canceled:
            // info_ is left alone, so it still describes the fetch before this one.
            return platform::TaskOutcome::Canceled;
        case FetchResult::Error:
            info_.lastFetchStatus = platform::LastFetchStatus::Failure;
            info_.lastFetchFailureReason = platform::FetchFailureReason::Error;
            return platform::TaskOutcome::Faulted;
        case FetchResult::Throttled:
            info_.lastFetchStatus = platform::LastFetchStatus::Failure;
            info_.lastFetchFailureReason = platform::FetchFailureReason::Throttled;
            // With the default period of 3600 seconds, a fetch throttled at 12:00 reports 13:00.
            // The time is only reported: the next fetch again follows fetchResult.
            info_.throttledEndTime = device_->UtcNow() + throttlePeriod;
            return platform::TaskOutcome::Faulted;
        case FetchResult::Pending:
            info_.lastFetchStatus = platform::LastFetchStatus::Pending;
            return platform::TaskOutcome::Completed;
        case FetchResult::OtherFailure:
            info_.lastFetchStatus = platform::LastFetchStatus::Failure;
            info_.lastFetchFailureReason = platform::FetchFailureReason::Invalid;
            return platform::TaskOutcome::Faulted;
    }
    return platform::TaskOutcome::Faulted;
}

void LocalRemoteConfig::Activate() {
    // Until a fetch has succeeded, active_ stays as it is. The flag is needed because an empty
    // fetched_ can also come from an empty template, and activating that does clear the active
    // values.
    if (activationFails || !hasFetched_) return;
    active_ = fetched_;
}

void LocalRemoteConfig::FetchAsync(std::chrono::seconds cacheExpiration,
                                   std::function<void(platform::TaskOutcome)> done) {
    // The expiration is only reported; no cache is consulted, so every call goes on to Fetch.
    Report("remote_fetch", {{"cache_expiration", std::to_string(cacheExpiration.count())}});
    queue_->Post(latency, [this, done = std::move(done)] {
        const platform::TaskOutcome outcome = Fetch();
        Report("remote_fetch_done", {{"outcome", OutcomeName(outcome)}});
        if (done) done(outcome);
    });
}

void LocalRemoteConfig::FetchAndActivateAsync(std::function<void(platform::TaskOutcome)> done) {
    Report("remote_fetch_and_activate");
    queue_->Post(latency, [this, done = std::move(done)] {
        platform::TaskOutcome outcome = Fetch();
        // Pending also ends as Completed but brings no values, so the second test keeps it from
        // activating the result of an earlier fetch.
        if (outcome == platform::TaskOutcome::Completed && fetchResult == FetchResult::Success) {
            Activate();
            if (activationFails) outcome = platform::TaskOutcome::Faulted;
        }
        Report("remote_fetch_and_activate_done", {{"outcome", OutcomeName(outcome)}});
        if (done) done(outcome);
    });
}

void LocalRemoteConfig::ActivateAsync(std::function<void(platform::TaskOutcome)> done) {
    Report("remote_activate");
    queue_->Post(latency, [this, done = std::move(done)] {
        Activate();
        // Only activationFails decides this: activating before anything was fetched changes
        // nothing, yet still completes.
        const platform::TaskOutcome outcome =
            activationFails ? platform::TaskOutcome::Faulted : platform::TaskOutcome::Completed;
        Report("remote_activate_done", {{"outcome", OutcomeName(outcome)}});
        if (done) done(outcome);
    });
}

std::map<std::string, platform::ConfigValue, std::less<>> LocalRemoteConfig::AllValues() const {
    std::map<std::string, platform::ConfigValue, std::less<>> values;
    // Active values win over the in-app defaults, as on the real service.
    for (const auto& [key, text] : defaults_) values[key] = platform::ConfigValue{text};
    // Written second to overwrite: defaults a=1, b=2 with active b=3 give a=1, b=3.
    for (const auto& [key, text] : active_) values[key] = platform::ConfigValue{text};
    return values;
}

}  // namespace services
