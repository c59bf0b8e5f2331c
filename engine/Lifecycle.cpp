#include "engine/Lifecycle.h"

#include <algorithm>
#include <memory>

#include "engine/SceneImpl.h"
#include "platform/host/Component.h"
#include "platform/host/Scene.h"
#include "platform/host/SceneObject.h"

namespace engine {

using platform::Component;
using platform::SceneObject;

SceneImpl& Lifecycle::ImplOf(const SceneObject& object) {
    return *object.scene().impl_;
}

void Lifecycle::Refresh(SceneObject& object) {
    const platform::Transform* parent = object.transform().parent();
    SetHierarchyFlags(object, parent == nullptr || parent->gameObject().activeInHierarchy());
    if (ImplOf(object).deferLifecycle == 0) Deliver(object);
}

void Lifecycle::Sync(Component& c) {
    SceneImpl& scene = ImplOf(c.gameObject());
    if (scene.deferLifecycle > 0 || c.destroyed()) return;
    // Keeps the component alive through hooks that destroy its own object.
    const std::shared_ptr<const platform::Object> keep = c.shared_from_this();
    if (c.gameObject().activeInHierarchy()) {
        if (!c.awoken_) {
            c.awoken_ = true;
            c.Awake();
        }
        // Awake may have destroyed the object, which frees it: ask the component first.
        if (!c.destroyed() && c.gameObject().activeInHierarchy() && !c.enabledNow_) Enable(scene, c);
    } else if (c.enabledNow_) {
        Disable(scene, c);
    }
}

void Lifecycle::SetHierarchyFlags(SceneObject& object, bool parentActive) {
    object.activeInHierarchy_ = parentActive && object.activeSelf_ && !object.destroyed();
    for (platform::Transform* child : object.transform_.children_)
        SetHierarchyFlags(child->gameObject(), object.activeInHierarchy_);
}

void Lifecycle::Deliver(SceneObject& object) {
    // A hook may destroy this object: hold it until the walk is over, and stop walking it once
    // it is gone (its components have had their last hooks).
    const std::shared_ptr<const platform::Object> keep = object.shared_from_this();
    // Hooks may add components or children, or re-parent them: index, and re-check the size.
    for (std::size_t i = 0; i < object.components_.size() && !object.destroyed(); ++i)
        Sync(*object.components_[i]);
    for (std::size_t i = 0; i < object.transform_.children_.size() && !object.destroyed(); ++i)
        Deliver(object.transform_.children_[i]->gameObject());
}

void Lifecycle::Enable(SceneImpl& scene, Component& c) {
    c.enabledNow_ = true;
    scene.enabled.push_back(&c);
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        scene.pendingStart.push_back(&c);
    }
    c.OnEnable();
}

void Lifecycle::Disable(SceneImpl& scene, Component& c) {
    c.enabledNow_ = false;
    auto it = std::find(scene.enabled.begin(), scene.enabled.end(), &c);
    if (it != scene.enabled.end()) {
        if (scene.walking > 0)
            *it = nullptr;
        else
            scene.enabled.erase(it);
    }
    // Sequences stop before OnDisable, so a sequence cannot outlive the activation it ran in.
    scene.routines.StopAll(c);
    c.OnDisable();
}

void Lifecycle::MarkSubtreeDestroyed(SceneObject& object) {
    object.destroyed_ = true;
    object.activeInHierarchy_ = false;
    for (platform::Transform* child : object.transform_.children_) MarkSubtreeDestroyed(child->gameObject());
}

void Lifecycle::Destroy(SceneObject& object) {
    if (object.destroyed()) return;
    SceneImpl& scene = ImplOf(object);
    const std::shared_ptr<const platform::Object> keep = object.shared_from_this();

    // Disable the subtree first, as a deactivation would, then destroy it parent first.
    object.activeSelf_ = false;
    SetHierarchyFlags(object, false);
    Deliver(object);

    struct Teardown {
        SceneImpl& scene;
        void operator()(SceneObject& o) const {
            for (std::size_t i = 0; i < o.components_.size(); ++i) {
                Component& c = *o.components_[i];
                if (c.destroyed()) continue;
                scene.routines.StopAll(c);
                if (c.enabledNow_) Disable(scene, c);
                if (c.awoken_) c.OnDestroy();
                c.destroyed_ = true;
            }
            for (std::size_t i = 0; i < o.transform_.children_.size(); ++i)
                (*this)(o.transform_.children_[i]->gameObject());
        }
    };
    Teardown{scene}(object);

    MarkSubtreeDestroyed(object);
    object.transform_.DetachFromParent();
    // The destroyed components' memory goes below, so they leave the queue of first-frame calls
    // now. Their slots become holes rather than being erased: RunPendingStarts may be walking the
    // queue by index (a Start destroyed them), and its own slot is already a hole.
    std::replace_if(
        scene.pendingStart.begin(), scene.pendingStart.end(),
        [](const Component* c) { return c != nullptr && c->destroyed(); }, nullptr);
    // Releasing the owning pointers frees the subtree, unless a hook up the stack still holds it.
    std::erase_if(scene.objects, [](const std::shared_ptr<SceneObject>& o) { return o->destroyed(); });
}

void Lifecycle::RunPendingStarts(SceneImpl& scene) {
    // Start may enable further components; they get their Start in this pass too.
    for (std::size_t i = 0; i < scene.pendingStart.size(); ++i) {
        Component* c = scene.pendingStart[i];
        if (c == nullptr || c->destroyed() || !c->enabledNow_) continue;
        const std::shared_ptr<const platform::Object> keep = c->shared_from_this();
        c->startQueued_ = false;
        c->started_ = true;
        scene.pendingStart[i] = nullptr;
        c->Start();
    }
    // Components disabled before their Start keep waiting for their next activation.
    std::erase_if(scene.pendingStart, [](const Component* c) { return c == nullptr || c->destroyed(); });
}

template <class Hook>
void Lifecycle::ForEachEnabled(SceneImpl& scene, Hook hook) {
    ++scene.walking;
    // Components enabled during the walk are appended and wait for the next one.
    const std::size_t count = scene.enabled.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = scene.enabled[i];
        if (c == nullptr || c->destroyed()) continue;
        const std::shared_ptr<const platform::Object> keep = c->shared_from_this();
        hook(*c);
    }
    --scene.walking;
    if (scene.walking == 0) std::erase(scene.enabled, nullptr);
}

void Lifecycle::RunUpdates(SceneImpl& scene) {
    ForEachEnabled(scene, [](Component& c) {
        if (c.started_ && c.enabledNow_) c.Update();
    });
}

void Lifecycle::SendPause(SceneImpl& scene, bool paused) {
    ForEachEnabled(scene, [paused](Component& c) {
        if (c.enabledNow_) c.OnApplicationPause(paused);
    });
}

void Lifecycle::SendFocus(SceneImpl& scene, bool focused) {
    ForEachEnabled(scene, [focused](Component& c) {
        if (c.enabledNow_) c.OnApplicationFocus(focused);
    });
}

void Lifecycle::SendQuit(SceneImpl& scene) {
    ForEachEnabled(scene, [](Component& c) {
        if (c.enabledNow_) c.OnApplicationQuit();
    });
}

}  // namespace engine
