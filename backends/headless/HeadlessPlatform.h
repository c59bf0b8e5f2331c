#pragma once

#include "backends/headless/FixedStepClock.h"
#include "backends/headless/HeadlessDevice.h"
#include "backends/headless/HeadlessPhysics.h"
#include "backends/headless/MemoryPreferenceStore.h"
#include "backends/headless/RecordingAudio.h"
#include "backends/headless/ScriptedInput.h"
#include "engine/Backends.h"
#include "engine/ResourceRegistry.h"
#include "services/FullScreenAdSlot.h"
#include "services/LocalAdNetwork.h"
#include "services/LocalAnalytics.h"
#include "services/LocalAppOpenAds.h"
#include "services/LocalAttribution.h"
#include "services/LocalPushMessaging.h"
#include "services/LocalRemoteConfig.h"
#include "services/MainThreadQueue.h"

namespace headless {

// Every headless service in one bundle, with the local stand-ins of the remote services. Declare it before
// the engine that runs on it, so it outlives the engine.
struct HeadlessPlatform {
    explicit HeadlessPlatform(double framesPerSecond = 60.0)
        : clock(framesPerSecond),
          device(clock),
          analytics(queue),
          remoteConfig(queue, device),
          pushMessaging(queue),
          adNetwork(queue, adScreen),
          appOpenAds(queue, adScreen) {
        audio.ExposeParameter("Music");
        audio.ExposeParameter("Sound");
    }
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    engine::Backends backends() {
        return engine::Backends{clock,        input,
                                preferences,  audio,
                                device,       physics,
                                resources,    analytics,
                                remoteConfig, pushMessaging,
                                attribution,  adNetwork,
                                appOpenAds,   [this](double now) { queue.Pump(now); }};
    }

    FixedStepClock clock;
    ScriptedInput input;
    MemoryPreferenceStore preferences;
    RecordingAudio audio;
    HeadlessDevice device;
    HeadlessPhysics physics;
    engine::ResourceRegistry resources;
    // The remote services' stand-ins, delivering through one main-thread queue; the two ad SDKs
    // share the screen, one full-screen ad at a time.
    services::MainThreadQueue queue;
    services::FullScreenAdSlot adScreen;
    services::LocalAnalytics analytics;
    services::LocalRemoteConfig remoteConfig;
    services::LocalPushMessaging pushMessaging;
    services::LocalAttribution attribution;
    services::LocalAdNetwork adNetwork;
    services::LocalAppOpenAds appOpenAds;
};

}  // namespace headless
