#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "foundation/Pool.h"
#include "foundation/SingletonDontDestroy.h"

// The registry of pools, one per template, and the way to spawn and return pooled objects.
// Every operation works on the registry of SmartPool::Instance(), whichever SmartPool it is
// called on, so a stray second SmartPool never splits the pools.
class SmartPool final : public SingletonDontDestroy<SmartPool> {
public:
    static constexpr int DEFAULT_POOL_SIZE = 3;

    using PoolMap = std::map<const platform::Template*, std::shared_ptr<Pool>>;

    SmartPool() : pools(std::make_unique<PoolMap>()) {}

    bool Init(const platform::TemplateRef& _template, int quantify);
    platform::Ref<platform::SceneObject> Spawn(const platform::TemplateRef& _template,
                                               platform::Vector3 position, platform::Quaternion rotation);
    std::shared_ptr<Pool> GetPool(const platform::TemplateRef& _template);
    void Preload(const platform::TemplateRef& _template, int count);
    void Despawn(platform::SceneObject* obj);
    void ReturnPool(const platform::TemplateRef& _template);

    // Keyed by the template's identity; each pool holds its template, so a key never dangles.
    std::unique_ptr<PoolMap> pools;
    // Told of every object handed out by Spawn and taken back by Despawn (tools and traces).
    std::vector<std::function<void(platform::SceneObject&)>> onSpawn;
    std::vector<std::function<void(platform::SceneObject&)>> onDespawn;

private:
    static void Tell(const std::vector<std::function<void(platform::SceneObject&)>>& listeners,
                     platform::SceneObject& obj);
};
