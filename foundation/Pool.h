#pragma once

#include <memory>
#include <vector>

#include "platform/EngineHost.h"

// The instances of one template. Returned instances wait, inactive, on a last-in-first-out
// stack under the pool's container object; spawning reuses the most recently returned one.
class Pool : public std::enable_shared_from_this<Pool> {
public:
    // Makes the container "<template>_pool" under `registry` (the pool registry's own object).
    Pool(platform::TemplateRef _template, int initQuantify, platform::Transform& registry);
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    platform::Ref<platform::SceneObject> Spawn(platform::Vector3 position, platform::Quaternion rotation);
    void Despawn(platform::SceneObject& obj);
    void DestroyAll();
    void Preload(int count);
    bool CheckPoolExist() const { return static_cast<bool>(container); }
    void ReturnPool();

    int nextId = 0;
    std::vector<platform::Ref<platform::SceneObject>> inactive;
    platform::Ref<platform::Transform> container;
    platform::TemplateRef _template;

private:
    platform::Ref<platform::SceneObject> Instantiate(platform::Vector3 position,
                                                     platform::Quaternion rotation);
    std::vector<platform::Ref<platform::SceneObject>> Children() const;
};
