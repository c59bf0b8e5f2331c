#include "services/ServiceStandIns.h"

#include <initializer_list>

#include "platform/host/SceneObject.h"

namespace services {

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
    // The component exists only once AddNotifications has placed it; until then sink_ holds the
    // sink for it. A null sink detaches them all the same way.
    if (LocalNotifications* placed = notifications.get()) placed->SetSink(sink);
    sink_ = sink;
}

platform::NotificationsManager& ServiceStandIns::AddNotifications(platform::SceneObject& holder) {
    auto& placed = holder.AddComponent<LocalNotifications>();
    placed.SetSink(sink_);
    notifications = platform::RefTo(placed);
    return placed;
}

// Both lambdas capture this, so the bundle must stay at its address and outlive the returned
// Backends.
engine::Backends ServiceStandIns::BackendsWith(engine::FrameClock& clock, platform::Input& input,
                                               platform::PreferenceStore& preferences,
                                               platform::AudioOutput& audio, platform::Device& device,
                                               platform::Physics2D& physics, platform::Resources& resources) {
    return engine::Backends{clock,
                            input,
                            preferences,
                            audio,
                            device,
                            physics,
                            resources,
                            analytics,
                            remoteConfig,
                            pushMessaging,
                            attribution,
                            adNetwork,
                            appOpenAds,
                            [this](platform::SceneObject& holder) -> platform::NotificationsManager& {
                                return AddNotifications(holder);
                            },
                            [this](double now) { Pump(now); }};
}

}  // namespace services
