#pragma once

#include <type_traits>

#include "platform/host/Component.h"
#include "platform/host/Ref.h"
#include "platform/host/SceneObject.h"

namespace platform {

// Shows or hides what `handle` refers to: the object itself, or the object a component sits
// on. A handle whose target is gone does nothing, as a screen that was torn down has nothing
// left to show.
template <class T>
requires std::is_same_v<T, SceneObject> || std::is_base_of_v<Component, T>
void SetActive(const Ref<T>& handle, bool active) {
    T* target = handle.get();
    if (target == nullptr) return;
    if constexpr (std::is_same_v<T, SceneObject>)
        target->SetActive(active);
    else
        target->gameObject().SetActive(active);
}

}  // namespace platform
