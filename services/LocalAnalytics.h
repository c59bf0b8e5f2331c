#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/Analytics.h"
#include "services/MainThreadQueue.h"
#include "services/ServiceReport.h"

namespace services {

// The analytics service kept on this machine: it answers the dependency check as scripted,
// after its latency, and keeps every event and user property it receives, for a person or a
// test to read back.
class LocalAnalytics final : public platform::AnalyticsClient, public Reporting {
public:
    struct Event {
        std::string name;
        std::vector<platform::AnalyticsParameter> parameters;
    };

    explicit LocalAnalytics(MainThreadQueue& queue) : queue_(&queue) {}

    void CheckAndFixDependenciesAsync(std::function<void(platform::DependencyStatus)> done) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void LogEvent(std::string_view name,
                  const std::vector<platform::AnalyticsParameter>& parameters) override;
    bool SetUserProperty(std::string_view name, std::string_view value) override;

    // Scripted behaviour.
    platform::DependencyStatus dependencyStatus = platform::DependencyStatus::Available;
    double latency = 0.3;
    bool refuseUserProperties = false;

    bool collectionEnabled() const { return collectionEnabled_; }
    const std::vector<Event>& events() const { return events_; }
    const std::map<std::string, std::string, std::less<>>& userProperties() const { return userProperties_; }

private:
    MainThreadQueue* queue_;  // the services bundle owns both
    bool collectionEnabled_ = false;
    std::vector<Event> events_;
    std::map<std::string, std::string, std::less<>> userProperties_;
};

}  // namespace services
