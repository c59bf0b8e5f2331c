#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Backends.h"
#include "engine/ComponentRecord.h"
#include "engine/Lifecycle.h"
#include "engine/RoutineScheduler.h"
#include "engine/SceneObjectImpl.h"
#include "engine/TweenRunner.h"
#include "platform/Log.h"
#include "platform/host/Camera.h"
#include "platform/host/Random.h"
#include "platform/host/Ref.h"
#include "platform/host/Scene.h"
#include "platform/host/Time.h"

namespace engine {

// The engine's scene: everything a scene owns, behind the game's platform::Scene. Only the
// engine's own code sees its lists; it is made by engine::Engine, which runs its frames.
class SceneImpl final : public platform::Scene {
public:
    // A place in the per-frame walk. It carries the component's started flag (kept in step with
    // its record) so that the walk reads nothing but the list and the components it calls.
    struct WalkSlot {
        platform::Component* component;  // none: a hole
        bool started;
    };

    SceneImpl(const Backends& backends, std::uint64_t seed, std::uint64_t serial)
        : services(backends), generator(seed), serialNumber(serial) {}

    // The scene static accessors reach through platform::Scene::Loaded(); set by the engine that
    // owns it, and cleared (with null) as that engine goes.
    static void SetLoaded(SceneImpl* scene);

    platform::SceneObject& CreateObject(std::string name, platform::Transform* parent) override;
    platform::SceneObject& Instantiate(const platform::Template& recipe, platform::Vector3 position,
                                       platform::Quaternion rotation, platform::Transform* parent) override;
    void Destroy(platform::SceneObject& object) override;
    void DestroyImmediate(platform::SceneObject& object) override;

    platform::SceneObject* FindObject(std::string_view name) const override;
    std::size_t objectCount() const override { return liveObjects; }
    void VisitComponents(const std::function<bool(platform::Component&)>& visit) const override;
    void VisitObjects(const std::function<bool(platform::SceneObject&)>& visit) const override;
    std::uint64_t serial() const override { return serialNumber; }

    const platform::Time& time() const override { return now; }
    void SetTimeScale(float scale) override;
    platform::Random& random() override { return generator; }
    platform::Log& log() override { return logger; }
    platform::Camera* mainCamera() const override;

    platform::PreferenceStore& preferences() override { return services.preferences; }
    platform::Input& input() override { return services.input; }
    platform::AudioOutput& audio() override { return services.audio; }
    platform::Device& device() override { return services.device; }
    platform::Physics2D& physics() override { return services.physics; }
    platform::Resources& resources() override { return services.resources; }
    platform::AnalyticsClient& analytics() override { return services.analytics; }
    platform::RemoteConfigClient& remoteConfig() override { return services.remoteConfig; }
    platform::PushMessagingClient& pushMessaging() override { return services.pushMessaging; }
    platform::AttributionClient& attribution() override { return services.attribution; }
    platform::AdMediationSdk& adMediation() override { return services.adMediation; }
    platform::AppOpenAdSdk& appOpenAds() override { return services.appOpenAds; }
    platform::NotificationsManager& AddNotificationsManager(platform::SceneObject& holder) override {
        return services.addNotifications(holder);
    }
    platform::Tweens& tweens() override { return tweenRunner; }

    // Objects in creation order. The scene holds the only owning pointers. A released object
    // leaves an empty slot (each object knows its slot) until the list is compacted; a destroyed
    // one keeps its slot until it is released.
    Backends services;
    std::vector<std::shared_ptr<SceneObjectImpl>> objects;
    std::size_t emptySlots = 0;
    std::size_t liveObjects = 0;
    // While positive, engine code walks `objects` by index or destroys a batch of objects: the
    // holes in `objects` and `enabled` stay where they are, to be closed once at its end.
    int listsPinned = 0;
    // Destroyed objects whose memory is kept until no hook is on the stack (see HookScope).
    std::vector<SceneObjectImpl*> graveyard;
    std::vector<SceneObjectImpl*> releasing;  // the graveyard being released; its capacity is reused
    // Components whose OnEnable has been delivered, in that order: the per-frame walk. A disabled
    // component leaves a hole (each component knows its slot), closed once no walk is running.
    std::vector<WalkSlot> enabled;
    std::size_t enabledHoles = 0;
    std::vector<ComponentRecord*> pendingStart;
    std::vector<platform::Ref<platform::SceneObject>> destroyQueue;
    RoutineScheduler routines;
    TweenRunner tweenRunner;
    platform::Time now;
    platform::Random generator;
    platform::Log logger;
    mutable platform::Ref<platform::Camera> cachedMainCamera;
    std::uint64_t serialNumber;

    // While positive, components are not created or enabled: a load or an instantiation is
    // still assembling objects, whose Awake may rely on references set after AddComponent.
    int deferLifecycle = 0;
    // While positive, the per-frame walk is iterating `enabled`: removals leave a hole.
    int walking = 0;
    // While positive, engine code that calls hooks (or game code) is on the stack; see HookScope.
    int hookDepth = 0;
    // Counts transforms that became roots by re-parenting, for the teardown's search of roots.
    std::uint64_t newRoots = 0;
};

// Held by engine code while it calls into the game: a hook, a walk over components, the timed
// sequences and tweens of a frame, a visit. Until the outermost scope ends, destroyed objects
// and their components keep their memory (flagged destroyed, out of every list), so that the
// code still running on them - the hook that destroyed its own object, the walk on its way to
// the next component - never touches freed memory. That costs one counter per walk, not a
// reference count per call. The outermost scope releases them, at a cost that grows with their
// number only.
class HookScope {
public:
    explicit HookScope(SceneImpl& scene) : scene_(scene) { ++scene_.hookDepth; }
    ~HookScope() {
        if (--scene_.hookDepth == 0 && !scene_.graveyard.empty()) Lifecycle::ReleaseDestroyed(scene_);
    }
    HookScope(const HookScope&) = delete;
    HookScope& operator=(const HookScope&) = delete;

private:
    SceneImpl& scene_;
};

// Held by engine code that walks `objects` by index or destroys a batch: holes stay where they
// are, and are closed (when there are enough of them) as the last one ends.
class PinLists {
public:
    explicit PinLists(SceneImpl& scene) : scene_(scene) { ++scene_.listsPinned; }
    ~PinLists() {
        if (--scene_.listsPinned == 0) Lifecycle::CloseHoles(scene_);
    }
    PinLists(const PinLists&) = delete;
    PinLists& operator=(const PinLists&) = delete;

private:
    SceneImpl& scene_;
};

}  // namespace engine
