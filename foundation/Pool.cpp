/*
 * Makes, hands out and takes back the instances of one template. Spawn pops the inactive stack and
 * falls back to Instantiate, which marks a new object with its pool; Despawn deactivates an object
 * and pushes it back. Preload, ReturnPool and DestroyAll go through the container's children, so
 * they reach an instance only while it is parented there.
 */
#include "foundation/Pool.h"

#include <string>

#include "foundation/PoolIdentify.h"
#include "platform/Log.h"
#include "platform/Resources.h"

using platform::Quaternion;
using platform::Ref;
using platform::SceneObject;
using platform::Vector3;

Pool::Pool(platform::TemplateRef templateRef, int initQuantify, platform::Transform& registry)
    : _template(std::move(templateRef)) {
    // The parameter has been moved from by now, so the name is read through the member.
    SceneObject& holder = registry.gameObject().scene().CreateObject(_template->name() + "_pool");
    holder.transform().SetParent(&registry, true);
    container = holder.transform().ref();
    inactive.reserve(static_cast<std::size_t>(initQuantify > 0 ? initQuantify : 0));
}

Ref<SceneObject> Pool::Spawn(Vector3 position, Quaternion rotation) {
    Ref<SceneObject> instance;
    // Entries destroyed behind the pool's back are skipped one by one.
    while (!instance && !inactive.empty()) {
        instance = inactive.back();
        inactive.pop_back();
    }
    if (!instance) instance = Instantiate(position, rotation);
    if (!instance) return instance;
    // A reused instance still has the place of its last use, so it is moved before it is
    // activated.
    instance->transform().SetPosition(position);
    instance->transform().SetRotation(rotation);
    instance->SetActive(true);
    return instance;
}

Ref<SceneObject> Pool::Instantiate(Vector3 position, Quaternion rotation) {
    if (!_template) return {};
    platform::Scene* scene = platform::Scene::Loaded();
    if (scene == nullptr) return {};
    SceneObject& obj = scene->Instantiate(*_template, position, rotation);
    // Pads the number to two digits: 7 ends the name in "_07", 12 in "_12".
    obj.SetName(_template->name() + (nextId >= 10 ? "_" : "_0") + std::to_string(nextId));
    ++nextId;
    PoolIdentify* marker = obj.GetComponent<PoolIdentify>();
    if (marker == nullptr)
        marker = &obj.AddComponent<PoolIdentify>();
    else
        platform::Debug::Log("PoolIdentify exist in object: " + obj.name());
    // Works only while a shared_ptr owns the pool, as SmartPool::Init arranges; without one the
    // marker would lead nowhere and SmartPool::Despawn would destroy the instance.
    marker->pool = weak_from_this();
    obj.transform().SetParent(container.get(), false);
    return obj.ref();
}

void Pool::Despawn(SceneObject& obj) {
    obj.SetActive(false);
    inactive.push_back(obj.ref());
    obj.transform().SetParent(container.get(), false);
}

// Copies the handles first, so callers can reparent or destroy children while looping over the
// result.
std::vector<Ref<SceneObject>> Pool::Children() const {
    std::vector<Ref<SceneObject>> children;
    if (platform::Transform* c = container.get()) {
        children.reserve(c->childCount());
        for (std::size_t i = 0; i < c->childCount(); ++i)
            children.push_back(c->GetChild(i).gameObject().ref());
    }
    return children;
}

void Pool::Preload(int count) {
    // All are spawned before any is returned; returning each at once would make Spawn hand out the
    // same instance again.
    for (int i = 0; i < count; ++i) Spawn(Vector3::zero(), Quaternion::identity());
    for (const Ref<SceneObject>& child : Children())
        if (child) Despawn(*child);
}

void Pool::ReturnPool() {
    // Returned children are inactive and already on the stack; pushing them again would let two
    // spawns share one object.
    for (const Ref<SceneObject>& child : Children())
        if (child && child->activeSelf()) Despawn(*child);
}

void Pool::DestroyAll() {
    // Let go before the unload below, so this pool no longer holds the template; a later
    // Instantiate then returns nothing.
    _template.reset();
    inactive.clear();
    platform::Transform* c = container.get();
    if (c == nullptr) return;
    platform::Scene& scene = c->gameObject().scene();
    for (const Ref<SceneObject>& child : Children())
        if (child) scene.Destroy(*child);
    scene.Destroy(c->gameObject());
    scene.resources().UnloadUnusedAssets();
}
