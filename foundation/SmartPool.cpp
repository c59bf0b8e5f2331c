/*
 * Maps each template to its Pool and routes spawns and returns to it. Spawn gets the pool from
 * GetPool, which has Init make one on first use. Despawn needs no template, because the marker on
 * the object leads back to its pool. Listeners are told after the object has been spawned or
 * returned.
 */
#include "foundation/SmartPool.h"

#include "foundation/PoolIdentify.h"

// True means a new pool was made. False also covers a template that already has one, which is why
// GetPool ignores the result and looks the pool up.
bool SmartPool::Init(const platform::TemplateRef& _template, int quantify) {
    SmartPool* registry = Instance();
    if (registry == nullptr) return false;
    if (!registry->pools) registry->pools = std::make_unique<PoolMap>();
    if (!_template || registry->pools->contains(_template.get())) return false;
    registry->pools->emplace(_template.get(),
                             std::make_shared<Pool>(_template, quantify, registry->transform()));
    return true;
}

std::shared_ptr<Pool> SmartPool::GetPool(const platform::TemplateRef& _template) {
    Init(_template, DEFAULT_POOL_SIZE);
    SmartPool* registry = Instance();
    if (registry == nullptr || !_template) return nullptr;
    // Init has made the map by now if it was missing, so it can be read without a check.
    auto it = registry->pools->find(_template.get());
    return it != registry->pools->end() ? it->second : nullptr;
}

platform::Ref<platform::SceneObject> SmartPool::Spawn(const platform::TemplateRef& _template,
                                                      platform::Vector3 position,
                                                      platform::Quaternion rotation) {
    std::shared_ptr<Pool> pool = GetPool(_template);
    platform::Ref<platform::SceneObject> spawned = pool ? pool->Spawn(position, rotation) : nullptr;
    SmartPool* registry = Instance();
    if (registry != nullptr && spawned) Tell(registry->onSpawn, *spawned);
    return spawned;
}

void SmartPool::Tell(const std::vector<std::function<void(platform::SceneObject&)>>& listeners,
                     platform::SceneObject& obj) {
    for (const auto& listener : listeners)
        if (listener) listener(obj);
}

void SmartPool::Preload(const platform::TemplateRef& _template, int count) {
    // Fills only a pool made by this very call. A template that has been spawned before already
    // has its pool, so preloading must come before the first spawn.
    if (!Init(_template, 3)) return;
    if (std::shared_ptr<Pool> pool = GetPool(_template)) pool->Preload(count);
}

void SmartPool::Despawn(platform::SceneObject* obj) {
    if (obj == nullptr) return;
    PoolIdentify* marker = obj->GetComponent<PoolIdentify>();
    // The lock gives null once the pool is gone, so such an object is treated like one that was
    // never pooled.
    std::shared_ptr<Pool> pool = marker != nullptr ? marker->pool.lock() : nullptr;
    if (pool == nullptr) {
        platform::Debug::LogError(obj->name() + " is not exist pool. It will be destroyed");
        obj->scene().DestroyImmediate(*obj);
        return;
    }
    pool->Despawn(*obj);
    // Listeners see the object already inactive and back under its pool's container.
    if (SmartPool* registry = Instance()) Tell(registry->onDespawn, *obj);
}

void SmartPool::ReturnPool(const platform::TemplateRef& _template) {
    SmartPool* registry = Instance();
    // The map is public and may have been dropped; only Init makes it again, and a missing map
    // holds no pool to return.
    if (registry == nullptr || !registry->pools || !_template) return;
    auto it = registry->pools->find(_template.get());
    if (it != registry->pools->end()) it->second->ReturnPool();
}
