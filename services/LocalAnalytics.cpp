/*
 * Answers the dependency check through the queue and handles all other calls at once, storing and
 * reporting what arrives. Collection starts off, so the game must enable it before its events are
 * kept. User properties do not depend on that switch, only on the scripted refusal.
 */
#include "services/LocalAnalytics.h"

namespace services {

void LocalAnalytics::CheckAndFixDependenciesAsync(std::function<void(platform::DependencyStatus)> done) {
    Report("analytics_dependency_check");
    // Copied at the request, so a script change during the latency affects only later checks.
    const platform::DependencyStatus status = dependencyStatus;
    queue_->Post(latency, [this, status, done = std::move(done)] {
        Report("analytics_dependency_status",
               {{"status", std::string(platform::DependencyStatusName(status))}});
        if (done) done(status);
    });
}

void LocalAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    collectionEnabled_ = enabled;
    Report("analytics_collection", {{"enabled", enabled ? "true" : "false"}});
}

void LocalAnalytics::LogEvent(std::string_view name,
                              const std::vector<platform::AnalyticsParameter>& parameters) {
    // The report carries values as text, so an integer 3 becomes "3", while events_ keeps the
    // typed parameters.
    ServiceFields fields{{"event", std::string(name)}};
    for (const auto& p : parameters) {
        if (const auto* text = std::get_if<std::string>(&p.value))
            fields.emplace_back(p.name, *text);
        else
            fields.emplace_back(p.name, std::to_string(std::get<std::int64_t>(p.value)));
    }
    // Like the real service, nothing is collected while collection is off; the watcher still
    // hears of it, so that a trace shows an event the game sent too early.
    if (!collectionEnabled_) {
        // The reason goes ahead of the event name, and the event is not stored for later.
        fields.insert(fields.begin(), {"reason", "collection disabled"});
        Report("analytics_event_dropped", fields);
        return;
    }
    events_.push_back(Event{std::string(name), parameters});
    Report("analytics_event", fields);
}

bool LocalAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
    if (refuseUserProperties) return false;
    // A repeated name replaces the earlier value; a refused call leaves it as it was.
    userProperties_[std::string(name)] = std::string(value);
    Report("user_property", {{"name", std::string(name)}, {"value", std::string(value)}});
    return true;
}

}  // namespace services
