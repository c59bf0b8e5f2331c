/*
 * Recomputes the column every frame from the current child order, so added, removed or reordered
 * children need no notification.
 */
#include "engine/UiColumn.h"

#include <cstddef>

#include "platform/Ui.h"
#include "platform/host/SceneObject.h"
#include "platform/host/Transform.h"

namespace engine {

void UiColumn::Update() {
    const platform::Transform& t = transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        platform::Transform& child = t.GetChild(i);
        const platform::Vector3 local = child.localPosition();
        // The half centres the child in its slot: with a spacing of 160, the first sits 80 pixels
        // down and the second 240.
        const float y = -spacing * (static_cast<float>(i) + 0.5f) / platform::kCanvasPixelsPerUnit;
        // Skipping unchanged children avoids marking their subtrees' world positions stale every
        // frame.
        if (local.x != 0.0f || local.y != y) child.SetLocalPosition({0.0f, y, local.z});
    }
    if (auto* rect = gameObject().GetComponent<platform::UiRect>())
        rect->sizeDelta.y = spacing * static_cast<float>(t.childCount());
}

}  // namespace engine
