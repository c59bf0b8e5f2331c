#pragma once

#include <map>
#include <string>

#include "platform/Device.h"
#include "platform/RemoteConfig.h"
#include "services/MainThreadQueue.h"
#include "services/ServiceReport.h"

namespace services {

// The remote configuration served from a template on this machine. A fetch brings the
// template's values after the latency and an activation makes them active, unless the run
// scripts the fetch to be cancelled, to fail, to be throttled or to stay pending, or the
// activation to fail.
class LocalRemoteConfig final : public platform::RemoteConfigClient, public Reporting {
public:
    enum class FetchResult { Success, Canceled, Error, Throttled, Pending, OtherFailure };

    LocalRemoteConfig(MainThreadQueue& queue, const platform::Device& device)
        : queue_(&queue), device_(&device) {}

    void SetDefaultsAsync(const std::map<std::string, std::string>& defaults,
                          std::function<void(platform::TaskOutcome)> done) override;
    void FetchAsync(std::chrono::seconds cacheExpiration,
                    std::function<void(platform::TaskOutcome)> done) override;
    void FetchAndActivateAsync(std::function<void(platform::TaskOutcome)> done) override;
    void ActivateAsync(std::function<void(platform::TaskOutcome)> done) override;
    platform::ConfigInfo Info() const override { return info_; }
    std::map<std::string, platform::ConfigValue, std::less<>> AllValues() const override;

    // Scripted behaviour: the service's template and how fetches and activations end.
    std::map<std::string, std::string> serverTemplate;
    FetchResult fetchResult = FetchResult::Success;
    bool activationFails = false;
    double latency = 0.5;
    std::chrono::seconds throttlePeriod{3600};

private:
    platform::TaskOutcome Fetch();
    void Activate();

    MainThreadQueue* queue_;  // the services bundle owns all three
    const platform::Device* device_;
    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> fetched_;
    std::map<std::string, std::string> active_;
    bool hasFetched_ = false;
    platform::ConfigInfo info_;
};

}  // namespace services
