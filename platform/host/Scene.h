#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/host/Component.h"
#include "platform/host/Quaternion.h"
#include "platform/host/SceneObject.h"
#include "platform/host/Template.h"
#include "platform/host/Time.h"
#include "platform/host/Vector3.h"

namespace engine {
class SceneImpl;
class Engine;
class Lifecycle;
}  // namespace engine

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
class Tweens;

// The one loaded scene: its objects, clocks, random generator, log and the services of the
// platform. Game code reaches it through its components, or through Scene::Loaded() where there
// is no component at hand (static accessors).
class Scene {
public:
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene the game is running, or null before it is loaded and after it is torn down.
    static Scene* Loaded();

    // A new empty object, active, at the origin; a root unless a parent is given.
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    // A copy of the template named "<template>(Clone)" at a world position and rotation.
    SceneObject& Instantiate(const Template& recipe, Vector3 position, Quaternion rotation,
                             Transform* parent = nullptr);
    // Destroys the object and its subtree at the end of the frame; handles stay live until then.
    void Destroy(SceneObject& object);
    // Destroys the object and its subtree now.
    void DestroyImmediate(SceneObject& object);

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
    SceneObject* FindObject(std::string_view name) const;
    std::size_t objectCount() const;
    // Calls `visit` for every component, in creation order, until it returns false.
    void VisitComponents(const std::function<bool(Component&)>& visit) const;
    // Calls `visit` for every object, in creation order, until it returns false.
    void VisitObjects(const std::function<bool(SceneObject&)>& visit) const;
    // Unique within the process for every scene ever loaded: lets static per-type state tell
    // the scene it was made in from a newer one.
    std::uint64_t serial() const;

    const Time& time() const;
    void SetTimeScale(float scale);
    Random& random();
    Log& log();
    // First active camera tagged "MainCamera".
    Camera* mainCamera() const;

    PreferenceStore& preferences();
    Input& input();
    AudioOutput& audio();
    Device& device();
    Physics2D& physics();
    Resources& resources();
    AnalyticsClient& analytics();
    RemoteConfigClient& remoteConfig();
    PushMessagingClient& pushMessaging();
    AttributionClient& attribution();
    AdMediationSdk& adMediation();
    AppOpenAdSdk& appOpenAds();
    Tweens& tweens();

private:
    friend class engine::Engine;
    friend class engine::SceneImpl;
    friend class engine::Lifecycle;
    explicit Scene(std::unique_ptr<engine::SceneImpl> impl);
    static void SetLoaded(Scene* scene);

    std::unique_ptr<engine::SceneImpl> impl_;
};

}  // namespace platform
