#include "engine/SceneImpl.h"

#include "engine/Lifecycle.h"
#include "engine/SceneObjectImpl.h"
#include "platform/host/Camera.h"

namespace platform {

namespace {
// The scene the game runs in: static accessors (manager singletons, the debug log) have no
// component to start from. Set and cleared by the engine that owns the scene.
Scene* loadedScene = nullptr;
}  // namespace

Scene* Scene::Loaded() {
    return loadedScene;
}

}  // namespace platform

namespace engine {

using platform::Component;
using platform::SceneObject;

void SceneImpl::SetLoaded(SceneImpl* scene) {
    platform::loadedScene = scene;
}

SceneObject& SceneImpl::CreateObject(std::string name, platform::Transform* parent) {
    auto object = std::make_shared<SceneObjectImpl>(*this, std::move(name));
    SceneObjectImpl& result = *object;
    Lifecycle::Adopt(*this, std::move(object));
    if (parent != nullptr)
        result.transform().SetParent(parent, false);
    else
        Lifecycle::Refresh(result);
    return result;
}

SceneObject& SceneImpl::Instantiate(const platform::Template& recipe, platform::Vector3 position,
                                    platform::Quaternion rotation, platform::Transform* parent) {
    // Assemble the whole copy before any of its components is created, as a scene load does.
    ++deferLifecycle;
    SceneObject& object = CreateObject(recipe.name() + "(Clone)", parent);
    object.transform().SetPosition(position);
    object.transform().SetRotation(rotation);
    recipe.Build(object);
    --deferLifecycle;
    if (deferLifecycle == 0) Lifecycle::Refresh(SceneObjectImpl::Of(object));
    return object;
}

void SceneImpl::Destroy(SceneObject& object) {
    if (!object.destroyed()) destroyQueue.push_back(object.ref());
}

void SceneImpl::DestroyImmediate(SceneObject& object) {
    Lifecycle::Destroy(SceneObjectImpl::Of(object));
}

SceneObject* SceneImpl::FindObject(std::string_view name) const {
    for (const auto& o : objects)
        if (o != nullptr && !o->destroyed() && o->name() == name) return o.get();
    return nullptr;
}

void SceneImpl::VisitComponents(const std::function<bool(Component&)>& visit) const {
    // The visitor is game code: what it destroys keeps its memory, and the list its slots, until
    // the visit is over. So even a const visit changes the scene's bookkeeping.
    SceneImpl& self = const_cast<SceneImpl&>(*this);
    const HookScope scope(self);
    const PinLists pin(self);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const SceneObjectImpl* o = objects[i].get();
        if (o == nullptr || o->destroyed()) continue;
        for (std::size_t k = 0; k < o->componentCount(); ++k) {
            Component& c = o->GetComponentAt(k);
            if (!c.destroyed() && !visit(c)) return;
        }
    }
}

void SceneImpl::VisitObjects(const std::function<bool(SceneObject&)>& visit) const {
    SceneImpl& self = const_cast<SceneImpl&>(*this);
    const HookScope scope(self);
    const PinLists pin(self);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SceneObjectImpl* o = objects[i].get();
        if (o != nullptr && !o->destroyed() && !visit(*o)) return;
    }
}

void SceneImpl::SetTimeScale(float scale) {
    now.timeScale = scale < 0.0f ? 0.0f : scale;
}

platform::Camera* SceneImpl::mainCamera() const {
    platform::Camera* cached = cachedMainCamera.get();
    if (cached != nullptr && cached->gameObject().activeInHierarchy() &&
        cached->gameObject().tag() == "MainCamera")
        return cached;
    platform::Camera* found = nullptr;
    VisitComponents([&found](Component& c) {
        auto* camera = dynamic_cast<platform::Camera*>(&c);
        if (camera == nullptr || !c.gameObject().activeInHierarchy() || c.gameObject().tag() != "MainCamera")
            return true;
        found = camera;
        return false;
    });
    cachedMainCamera = RefOrNone(found);
    return found;
}

}  // namespace engine
