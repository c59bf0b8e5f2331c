#include "services/ServiceStandIns.h"

#include <initializer_list>

namespace services {

// Members are built in the order the header declares them, so queue, adScreen and adCards must
// stay declared ahead of the services that receive them here.
ServiceStandIns::ServiceStandIns(const platform::Device& device)
    : analytics(queue),
      remoteConfig(queue, device),
      pushMessaging(queue),
      adNetwork(queue, adScreen, adCards),
      appOpenAds(queue, adScreen, adCards) {}

void ServiceStandIns::SetSink(ServiceSink* sink) {
    for (Reporting* service : std::initializer_list<Reporting*>{&analytics, &remoteConfig, &pushMessaging,
                                                                &attribution, &adNetwork, &appOpenAds})
        service->SetSink(sink);
}

engine::Backends ServiceStandIns::BackendsWith(engine::FrameClock& clock, platform::Input& input,
                                               platform::PreferenceStore& preferences,
                                               platform::AudioOutput& audio, platform::Device& device,
                                               platform::Physics2D& physics, platform::Resources& resources) {
    // The callback captures this, so the bundle must outlive the engine too.
    return engine::Backends{clock,        input,
                            preferences,  audio,
                            device,       physics,
                            resources,    analytics,
                            remoteConfig, pushMessaging,
                            attribution,  adNetwork,
                            appOpenAds,   [this](double now) { Pump(now); }};
}

}  // namespace services
