/*
 * Fronts the engine's scene state for the game: most calls only read or forward to impl_, while
 * creating and destroying objects goes through Lifecycle. A new object enters the scene's list
 * first and is refreshed once it has its place in the hierarchy. Destroy only queues its object,
 * whereas DestroyImmediate tears it down within the call. Visits run game code, so they hold
 * scopes that keep memory and list slots in place.
 */
#include "platform/host/Scene.h"

#include "engine/Lifecycle.h"
#include "engine/SceneImpl.h"
#include "engine/SceneObjectImpl.h"
#include "platform/host/Camera.h"

namespace platform {

namespace {
// The scene the game runs in: static accessors (manager singletons, the debug log) have no
// component to start from. Set and cleared by the engine that owns the scene.
Scene* loadedScene = nullptr;
}  // namespace

Scene::Scene(std::unique_ptr<engine::SceneImpl> impl) : impl_(std::move(impl)) {}

// Defined here because unique_ptr needs the complete SceneImpl type to delete it.
Scene::~Scene() = default;

Scene* Scene::Loaded() {
    return loadedScene;
}

void Scene::SetLoaded(Scene* scene) {
    loadedScene = scene;
}

std::uint64_t Scene::serial() const {
    return impl_->serial;
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
    auto object = std::make_shared<engine::SceneObjectImpl>(*this, std::move(name));
    engine::SceneObjectImpl& result = *object;
    // The scene's list takes the owning pointer here, so `result` had to be bound before the move.
    // SetParent ends with its own refresh, which is why only a root is refreshed explicitly.
    engine::Lifecycle::Adopt(*impl_, std::move(object));
    if (parent != nullptr)
        result.transform().SetParent(parent, false);
    else
        engine::Lifecycle::Refresh(result);
    return result;
}

SceneObject& Scene::Instantiate(const Template& recipe, Vector3 position, Quaternion rotation,
                                Transform* parent) {
    // Assemble the whole copy before any of its components is created, as a scene load does.
    ++impl_->deferLifecycle;
    SceneObject& object = CreateObject(recipe.name() + "(Clone)", parent);
    // World values, set after parenting so that they convert through the parent: under an
    // unrotated, unscaled parent at x = 10, a position of x = 12 is stored as local x = 2.
    object.transform().SetPosition(position);
    object.transform().SetRotation(rotation);
    recipe.Build(object);
    --impl_->deferLifecycle;
    // An Instantiate nested in Build only brings the counter from 2 back to 1, so the refresh is
    // left to the outermost call.
    if (impl_->deferLifecycle == 0) engine::Lifecycle::Refresh(engine::SceneObjectImpl::Of(object));
    return object;
}

void Scene::Destroy(SceneObject& object) {
    // The object stays live and can still be found until the queue is processed; a second call
    // before then queues it again.
    if (!object.destroyed()) impl_->destroyQueue.push_back(object.ref());
}

void Scene::DestroyImmediate(SceneObject& object) {
    // Inside a HookScope the object's memory still lasts until the outermost scope ends.
    engine::Lifecycle::Destroy(engine::SceneObjectImpl::Of(object));
}

// The first match in list order wins, inactive objects included; released objects leave null slots
// to skip.
SceneObject* Scene::FindObject(std::string_view name) const {
    for (const auto& o : impl_->objects)
        if (o != nullptr && !o->destroyed() && o->name() == name) return o.get();
    return nullptr;
}

std::size_t Scene::objectCount() const {
    return impl_->liveObjects;
}

void Scene::VisitComponents(const std::function<bool(Component&)>& visit) const {
    // The visitor is game code: what it destroys keeps its memory, and the list its slots, until
    // the visit is over.
    const engine::HookScope scope(*impl_);
    const engine::PinLists pin(*impl_);
    // Indexing with a fresh size() each round stays valid when the visitor creates objects and the
    // vector reallocates; iterators would not.
    for (std::size_t i = 0; i < impl_->objects.size(); ++i) {
        const SceneObject* o = impl_->objects[i].get();
        if (o == nullptr || o->destroyed()) continue;
        for (std::size_t k = 0; k < o->componentCount(); ++k) {
            Component& c = o->GetComponentAt(k);
            if (!c.destroyed() && !visit(c)) return;
        }
    }
}

void Scene::VisitObjects(const std::function<bool(SceneObject&)>& visit) const {
    const engine::HookScope scope(*impl_);
    const engine::PinLists pin(*impl_);
    for (std::size_t i = 0; i < impl_->objects.size(); ++i) {
        SceneObject* o = impl_->objects[i].get();
        if (o != nullptr && !o->destroyed() && !visit(*o)) return;
    }
}

const Time& Scene::time() const {
    return impl_->time;
}

void Scene::SetTimeScale(float scale) {
    // Negative scales become 0, so -0.5 pauses scaled time rather than running it backwards.
    impl_->time.timeScale = scale < 0.0f ? 0.0f : scale;
}

Random& Scene::random() {
    return impl_->random;
}

Log& Scene::log() {
    return impl_->log;
}

Camera* Scene::mainCamera() const {
    // The cached camera is checked again on each call, as it may have been destroyed, deactivated
    // or retagged since.
    Camera* cached = impl_->mainCamera.get();
    if (cached != nullptr && cached->gameObject().activeInHierarchy() &&
        cached->gameObject().tag() == "MainCamera")
        return cached;
    Camera* found = nullptr;
    VisitComponents([&found](Component& c) {
        auto* camera = dynamic_cast<Camera*>(&c);
        if (camera == nullptr || !c.gameObject().activeInHierarchy() || c.gameObject().tag() != "MainCamera")
            return true;
        found = camera;
        return false;
    });
    // A failed search leaves the cache empty, so the next call searches again.
    impl_->mainCamera = RefOrNone(found);
    return found;
}

PreferenceStore& Scene::preferences() {
    return impl_->services.preferences;
}
Input& Scene::input() {
    return impl_->services.input;
}
AudioOutput& Scene::audio() {
    return impl_->services.audio;
}
Device& Scene::device() {
    return impl_->services.device;
}
Physics2D& Scene::physics() {
    return impl_->services.physics;
}
Resources& Scene::resources() {
    return impl_->services.resources;
}
AnalyticsClient& Scene::analytics() {
    return impl_->services.analytics;
}
RemoteConfigClient& Scene::remoteConfig() {
    return impl_->services.remoteConfig;
}
PushMessagingClient& Scene::pushMessaging() {
    return impl_->services.pushMessaging;
}
AttributionClient& Scene::attribution() {
    return impl_->services.attribution;
}
AdMediationSdk& Scene::adMediation() {
    return impl_->services.adMediation;
}
AppOpenAdSdk& Scene::appOpenAds() {
    return impl_->services.appOpenAds;
}
Tweens& Scene::tweens() {
    return impl_->tweens;
}

}  // namespace platform
