#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/host/Component.h"
#include "platform/host/Quaternion.h"
#include "platform/host/SceneObject.h"
#include "platform/host/Template.h"
#include "platform/host/Time.h"
#include "platform/host/Vector3.h"

namespace platform {

class Camera;
class Random;
class Log;
class PreferenceStore;
class Input;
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
class Tweens;

// The one loaded scene: its objects, clocks, random generator, log and the services of the
// platform. Game code reaches it through its components, or through Scene::Loaded() where there
// is no component at hand (static accessors).
class Scene {
public:
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    virtual ~Scene() = default;

    // The scene the game is running, or null before it is loaded and after it is torn down.
    static Scene* Loaded();

    // A new empty object, active, at the origin; a root unless a parent is given.
    virtual SceneObject& CreateObject(std::string name, Transform* parent = nullptr) = 0;
    // A copy of the template named "<template>(Clone)" at a world position and rotation.
    virtual SceneObject& Instantiate(const Template& recipe, Vector3 position, Quaternion rotation,
                                     Transform* parent = nullptr) = 0;
    // Destroys the object and its subtree at the end of the frame; handles stay live until then.
    virtual void Destroy(SceneObject& object) = 0;
    // Destroys the object and its subtree now.
    virtual void DestroyImmediate(SceneObject& object) = 0;

    // First component of type T whose object is active in the hierarchy, in creation order.
    template <class T>
    T* FindFirstActive() const {
        T* found = nullptr;
        VisitComponents([&found](Component& c) {
            auto* p = dynamic_cast<T*>(&c);
            if (p == nullptr || !c.gameObject().activeInHierarchy()) return true;
            found = p;
            return false;
        });
        return found;
    }
    // Number of components of type T in the scene, active or not.
    template <class T>
    int Count() const {
        int n = 0;
        VisitComponents([&n](Component& c) {
            if (dynamic_cast<T*>(&c) != nullptr) ++n;
            return true;
        });
        return n;
    }
    // First object with the name, active or not; for tools and tests that address objects by
    // name (the game itself wires references).
    virtual SceneObject* FindObject(std::string_view name) const = 0;
    virtual std::size_t objectCount() const = 0;
    // Calls `visit` for every component, in creation order, until it returns false.
    virtual void VisitComponents(const std::function<bool(Component&)>& visit) const = 0;
    // Calls `visit` for every object, in creation order, until it returns false.
    virtual void VisitObjects(const std::function<bool(SceneObject&)>& visit) const = 0;
    // Unique within the process for every scene ever loaded: lets static per-type state tell
    // the scene it was made in from a newer one.
    virtual std::uint64_t serial() const = 0;

    virtual const Time& time() const = 0;
    virtual void SetTimeScale(float scale) = 0;
    virtual Random& random() = 0;
    virtual Log& log() = 0;
    // First active camera tagged "MainCamera".
    virtual Camera* mainCamera() const = 0;

    virtual PreferenceStore& preferences() = 0;
    virtual Input& input() = 0;
    virtual AudioOutput& audio() = 0;
    virtual Device& device() = 0;
    virtual Physics2D& physics() = 0;
    virtual Resources& resources() = 0;
    virtual AnalyticsClient& analytics() = 0;
    virtual RemoteConfigClient& remoteConfig() = 0;
    virtual PushMessagingClient& pushMessaging() = 0;
    virtual AttributionClient& attribution() = 0;
    virtual AdMediationSdk& adMediation() = 0;
    virtual AppOpenAdSdk& appOpenAds() = 0;
    // Places the backend's local-notifications manager on `holder`, where the scene keeps it.
    virtual NotificationsManager& AddNotificationsManager(SceneObject& holder) = 0;
    virtual Tweens& tweens() = 0;

protected:
    Scene() = default;
};

}  // namespace platform
