#include "engine/Lifecycle.h"

#include <cstdint>
#include <memory>

#include "engine/ComponentRecord.h"
#include "engine/SceneImpl.h"
#include "engine/SceneObjectImpl.h"
#include "engine/SceneTransform.h"
#include "platform/host/Component.h"
#include "platform/host/Scene.h"

namespace engine {

using platform::Component;

SceneImpl& Lifecycle::ImplOf(const platform::SceneObject& object) {
    return static_cast<SceneImpl&>(object.scene());
}

void Lifecycle::Adopt(SceneImpl& scene, std::shared_ptr<SceneObjectImpl> object) {
    object->slot_ = scene.objects.size();
    scene.objects.push_back(std::move(object));
    ++scene.liveObjects;
}

void Lifecycle::Refresh(SceneObjectImpl& object) {
    const platform::Transform* parent = object.transform().parent();
    SetHierarchyFlags(object, parent == nullptr || parent->gameObject().activeInHierarchy());
    SceneImpl& scene = ImplOf(object);
    if (scene.deferLifecycle > 0) return;
    const HookScope scope(scene);
    Deliver(object);
}

void Lifecycle::Sync(ComponentRecord& c) {
    SceneImpl& scene = ImplOf(*c.object);
    Component& component = *c.component;
    if (scene.deferLifecycle > 0 || component.destroyed()) return;
    // Keeps the component and its object in memory through hooks that destroy them.
    const HookScope scope(scene);
    if (c.object->activeInHierarchy()) {
        if (!c.awoken) {
            c.awoken = true;
            component.Awake();
        }
        // Awake may have destroyed the object: ask the component first.
        if (!component.destroyed() && c.object->activeInHierarchy() && !c.enabledNow) Enable(scene, c);
    } else if (c.enabledNow) {
        Disable(scene, c);
    }
}

void Lifecycle::SetHierarchyFlags(SceneObjectImpl& object, bool parentActive) {
    object.activeInHierarchy_ = parentActive && object.activeSelf_ && !object.destroyed();
    for (SceneTransform* child : object.transform_.children())
        SetHierarchyFlags(SceneObjectImpl::Of(child->gameObject()), object.activeInHierarchy_);
}

void Lifecycle::Deliver(SceneObjectImpl& object) {
    // A hook may destroy this object: the caller's HookScope keeps its memory, and the walk
    // stops once it is gone (its components have had their last hooks).
    // Hooks may add components or children, or re-parent them: index, and re-check the size.
    for (std::size_t i = 0; i < object.components_.size() && !object.destroyed(); ++i)
        Sync(*object.components_[i]);
    const std::vector<SceneTransform*>& children = object.transform_.children();
    for (std::size_t i = 0; i < children.size() && !object.destroyed(); ++i)
        Deliver(SceneObjectImpl::Of(children[i]->gameObject()));
}

void Lifecycle::Enable(SceneImpl& scene, ComponentRecord& c) {
    c.enabledNow = true;
    c.enabledSlot = static_cast<std::uint32_t>(scene.enabled.size());
    scene.enabled.push_back({c.component.get(), c.started});
    if (!c.started && !c.startQueued) {
        c.startQueued = true;
        c.startSlot = static_cast<std::uint32_t>(scene.pendingStart.size());
        scene.pendingStart.push_back(&c);
    }
    c.component->OnEnable();
}

void Lifecycle::Disable(SceneImpl& scene, ComponentRecord& c) {
    Unlist(scene, c);
    // Sequences stop before OnDisable, so a sequence cannot outlive the activation it ran in.
    scene.routines.StopAll(c);
    c.component->OnDisable();
}

void Lifecycle::Unlist(SceneImpl& scene, ComponentRecord& c) {
    c.enabledNow = false;
    // A hole keeps the order of the others and the indices of a walk that may be running.
    if (c.enabledSlot < scene.enabled.size() && scene.enabled[c.enabledSlot].component == c.component.get()) {
        scene.enabled[c.enabledSlot].component = nullptr;
        ++scene.enabledHoles;
    }
    if (scene.walking > 0) return;
    // Holes at the end go at once: an object shown and hidden again (a pooled one) leaves the
    // list as it was, so that it never grows.
    while (!scene.enabled.empty() && scene.enabled.back().component == nullptr) {
        scene.enabled.pop_back();
        --scene.enabledHoles;
    }
    if (scene.walking == 0 && scene.listsPinned == 0 && scene.enabledHoles * 2 > scene.enabled.size())
        CloseEnabledHoles(scene);
}

void Lifecycle::CloseHoles(SceneImpl& scene) {
    if (scene.listsPinned > 0) return;
    if (scene.walking == 0 && scene.enabledHoles * 2 > scene.enabled.size()) CloseEnabledHoles(scene);
    if (scene.emptySlots * 2 > scene.objects.size()) CloseObjectSlots(scene);
}

void Lifecycle::CloseEnabledHoles(SceneImpl& scene) {
    std::size_t kept = 0;
    for (const SceneImpl::WalkSlot& slot : scene.enabled) {
        if (slot.component == nullptr) continue;
        ComponentRecord::Of(*slot.component).enabledSlot = static_cast<std::uint32_t>(kept);
        scene.enabled[kept++] = slot;
    }
    scene.enabled.resize(kept);
    scene.enabledHoles = 0;
}

void Lifecycle::MarkSubtreeDestroyed(SceneImpl& scene, SceneObjectImpl& object) {
    // A hook may have destroyed the same object again, from inside its teardown: bury it once.
    if (!object.destroyed_) {
        object.destroyed_ = true;
        scene.graveyard.push_back(&object);
        --scene.liveObjects;
    }
    object.activeInHierarchy_ = false;
    for (SceneTransform* child : object.transform_.children())
        MarkSubtreeDestroyed(scene, SceneObjectImpl::Of(child->gameObject()));
}

void Lifecycle::Destroy(SceneObjectImpl& object) {
    if (object.destroyed()) return;
    SceneImpl& scene = ImplOf(object);
    // Keeps the subtree in memory through its own hooks, and through whatever called this.
    const HookScope scope(scene);

    // Disable the subtree first, as a deactivation would, then destroy it parent first.
    object.activeSelf_ = false;
    SetHierarchyFlags(object, false);
    Deliver(object);

    struct Teardown {
        SceneImpl& scene;
        void operator()(SceneObjectImpl& o) const {
            for (std::size_t i = 0; i < o.components_.size(); ++i)
                TearDownComponent(scene, *o.components_[i]);
            const std::vector<SceneTransform*>& children = o.transform_.children();
            for (std::size_t i = 0; i < children.size(); ++i)
                (*this)(SceneObjectImpl::Of(children[i]->gameObject()));
        }
    };
    Teardown{scene}(object);

    MarkSubtreeDestroyed(scene, object);
    object.transform_.DetachFromParent();
    // The memory goes when the outermost HookScope ends: the one above, unless a caller holds one.
}

void Lifecycle::TearDownComponent(SceneImpl& scene, ComponentRecord& c) {
    Component& component = *c.component;
    if (component.destroyed()) return;
    scene.routines.StopAll(c);
    if (c.enabledNow) Disable(scene, c);
    if (c.awoken) component.OnDestroy();
    component.destroyed_ = true;
    // A hook that re-activated the object enabled it again: it leaves the walk all the same.
    if (c.enabledNow) Unlist(scene, c);
    // Its memory goes soon: it leaves the queue of first-frame calls now. The slot becomes a
    // hole, as RunPendingStarts may be walking the queue by index.
    if (c.startQueued) {
        c.startQueued = false;
        scene.pendingStart[c.startSlot] = nullptr;
    }
}

void Lifecycle::ReleaseDestroyed(SceneImpl& scene) {
    // No hook is on the stack. A destructor that asks for more destruction buries more objects,
    // released by the next round of the loop.
    ++scene.hookDepth;
    while (!scene.graveyard.empty()) {
        scene.releasing.swap(scene.graveyard);
        for (std::size_t i = 0; i < scene.releasing.size(); ++i) {
            const std::size_t slot = scene.releasing[i]->slot_;
            scene.objects[slot].reset();
            ++scene.emptySlots;
        }
        scene.releasing.clear();
    }
    if (scene.listsPinned == 0 && scene.emptySlots * 2 > scene.objects.size()) CloseObjectSlots(scene);
    --scene.hookDepth;
}

void Lifecycle::CloseObjectSlots(SceneImpl& scene) {
    std::size_t kept = 0;
    for (std::shared_ptr<SceneObjectImpl>& o : scene.objects) {
        if (o == nullptr) continue;
        o->slot_ = kept;
        if (&scene.objects[kept] != &o) scene.objects[kept] = std::move(o);
        ++kept;
    }
    scene.objects.resize(kept);
    scene.emptySlots = 0;
}

void Lifecycle::RunPendingStarts(SceneImpl& scene) {
    const HookScope scope(scene);
    // Start may enable further components; they get their Start in this pass too.
    for (std::size_t i = 0; i < scene.pendingStart.size(); ++i) {
        ComponentRecord* c = scene.pendingStart[i];
        if (c == nullptr || c->component->destroyed() || !c->enabledNow) continue;
        c->startQueued = false;
        c->started = true;
        scene.enabled[c->enabledSlot].started = true;
        scene.pendingStart[i] = nullptr;
        c->component->Start();
    }
    // Components disabled before their Start keep waiting for their next activation.
    std::size_t kept = 0;
    for (ComponentRecord* c : scene.pendingStart) {
        if (c == nullptr) continue;
        c->startSlot = static_cast<std::uint32_t>(kept);
        scene.pendingStart[kept++] = c;
    }
    scene.pendingStart.resize(kept);
}

template <class Hook>
void Lifecycle::ForEachEnabled(SceneImpl& scene, Hook hook) {
    // The scope keeps every component in memory until the walk is over, so a component
    // destroyed during the walk (by itself or by another) is found disabled, not freed.
    const HookScope scope(scene);
    ++scene.walking;
    // Components enabled during the walk are appended and wait for the next one. Disabled or
    // destroyed ones have left a hole: a slot that is not one holds an enabled component.
    const std::size_t count = scene.enabled.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy: a hook that enables a component may move the list.
        const SceneImpl::WalkSlot slot = scene.enabled[i];
        if (slot.component != nullptr) hook(slot);
    }
    --scene.walking;
    if (scene.walking == 0 && scene.listsPinned == 0 && scene.enabledHoles > 0) CloseEnabledHoles(scene);
}

void Lifecycle::RunUpdates(SceneImpl& scene) {
    ForEachEnabled(scene, [](const SceneImpl::WalkSlot& slot) {
        if (slot.started) slot.component->Update();
    });
}

void Lifecycle::SendPause(SceneImpl& scene, bool paused) {
    ForEachEnabled(scene,
                   [paused](const SceneImpl::WalkSlot& slot) { slot.component->OnApplicationPause(paused); });
}

void Lifecycle::SendFocus(SceneImpl& scene, bool focused) {
    ForEachEnabled(
        scene, [focused](const SceneImpl::WalkSlot& slot) { slot.component->OnApplicationFocus(focused); });
}

void Lifecycle::SendQuit(SceneImpl& scene) {
    ForEachEnabled(scene, [](const SceneImpl::WalkSlot& slot) { slot.component->OnApplicationQuit(); });
}

}  // namespace engine
