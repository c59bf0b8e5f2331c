#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "platform/host/Component.h"

namespace engine {

class SceneObjectImpl;

// What the engine keeps about one component: its owner, where it stands in the lifecycle and
// its places in the scene's lists. The game never sees it; the component reaches it through
// the one opaque pointer the engine sets when the component is attached. The record owns the
// component and lives in its object, so the two go together.
struct ComponentRecord {
    ComponentRecord(std::shared_ptr<platform::Component> owned, SceneObjectImpl& owner)
        : component(std::move(owned)), object(&owner) {
        component->record_ = this;
    }
    ComponentRecord(const ComponentRecord&) = delete;
    ComponentRecord& operator=(const ComponentRecord&) = delete;

    static ComponentRecord& Of(const platform::Component& c) { return *c.record_; }

    std::shared_ptr<platform::Component> component;
    SceneObjectImpl* object;  // the owner; a record never outlives it
    bool awoken = false;
    bool started = false;
    bool enabledNow = false;  // OnEnable delivered and not yet matched by OnDisable
    bool startQueued = false;
    std::uint32_t routines = 0;     // timed sequences it owns that are still running
    std::uint32_t enabledSlot = 0;  // its index in the scene's walk while enabledNow
    std::uint32_t startSlot = 0;    // its index in the queue of first-frame calls while startQueued
};

}  // namespace engine
