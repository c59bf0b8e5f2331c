#pragma once

#include <functional>

namespace platform {
class Input;
class PreferenceStore;
class AudioOutput;
class Device;
class Physics2D;
class Resources;
class AnalyticsClient;
class RemoteConfigClient;
class PushMessagingClient;
class AttributionClient;
class AdMediationSdk;
class AppOpenAdSdk;
class NotificationsManager;
class SceneObject;
}  // namespace platform

namespace engine {

class FrameClock;

// The services an engine runs on. They belong to the backend, which must outlive the engine
// built on them (a backend bundle is declared before the engine that uses it).
struct Backends {
    FrameClock& clock;
    platform::Input& input;
    platform::PreferenceStore& preferences;
    platform::AudioOutput& audio;
    platform::Device& device;
    platform::Physics2D& physics;
    platform::Resources& resources;
    platform::AnalyticsClient& analytics;
    platform::RemoteConfigClient& remoteConfig;
    platform::PushMessagingClient& pushMessaging;
    platform::AttributionClient& attribution;
    platform::AdMediationSdk& adMediation;
    platform::AppOpenAdSdk& appOpenAds;
    // The local-notifications manager is a component of the scene: this places the backend's on
    // an object of the scene being built.
    std::function<platform::NotificationsManager&(platform::SceneObject& holder)> addNotifications;
    // Delivers the services' results on the main thread; called once a frame, after input.
    std::function<void(double realTime)> pumpServices;
};

}  // namespace engine
