#pragma once

#include "engine/Backends.h"
#include "platform/Device.h"
#include "services/AdCards.h"
#include "services/FullScreenAdSlot.h"
#include "services/LocalAdNetwork.h"
#include "services/LocalAnalytics.h"
#include "services/LocalAppOpenAds.h"
#include "services/LocalAttribution.h"
#include "services/LocalNotifications.h"
#include "services/LocalPushMessaging.h"
#include "services/LocalRemoteConfig.h"
#include "services/MainThreadQueue.h"
#include "services/ServiceSink.h"

namespace services {

// The local stand-ins (fakes) of every remote service, as one bundle that each backend bundle (headless,
// desktop, browser) holds: they deliver through one main-thread queue, and the two ad SDKs share
// the screen, one full-screen ad at a time, and the cards a window shows of them. The device's
// clocks date the remote fetches.
class ServiceStandIns {
public:
    explicit ServiceStandIns(const platform::Device& device);
    ServiceStandIns(const ServiceStandIns&) = delete;
    ServiceStandIns& operator=(const ServiceStandIns&) = delete;

    // Sends every record of the stand-ins here to `sink` too (null: to none), the notifications
    // stand-ins of the scenes still to come included; the sink must outlive them.
    void SetSink(ServiceSink* sink);

    // Delivers every result that is due by `now` (real time), on the calling (main) thread.
    void Pump(double now) { queue.Pump(now); }

    // An engine's backends: a bundle's own local services, with these stand-ins for the remote
    // ones, pumped once a frame. Everything named must outlive the engine.
    engine::Backends BackendsWith(engine::FrameClock& clock, platform::Input& input,
                                  platform::PreferenceStore& preferences, platform::AudioOutput& audio,
                                  platform::Device& device, platform::Physics2D& physics,
                                  platform::Resources& resources);

    MainThreadQueue queue;
    FullScreenAdSlot adScreen;
    AdCards adCards;
    LocalAnalytics analytics;
    LocalRemoteConfig remoteConfig;
    LocalPushMessaging pushMessaging;
    LocalAttribution attribution;
    LocalAdNetwork adNetwork;
    LocalAppOpenAds appOpenAds;
    // The notifications stand-in of the scene now loaded: a component of that scene, which goes
    // with it (a restarted game places a new one).
    platform::Ref<LocalNotifications> notifications;

private:
    platform::NotificationsManager& AddNotifications(platform::SceneObject& holder);

    ServiceSink* sink_ = nullptr;
};

}  // namespace services
