// The UI elements that are plain values: a rectangle and a picture.
#include <cmath>

#include "platform/Ui.h"
#include "platform/host/SceneObject.h"

namespace platform {

Vector2 UiRect::anchoredPosition() const {
    const Vector3 local = transform().localPosition();
    return {local.x * kCanvasPixelsPerUnit, local.y * kCanvasPixelsPerUnit};
}

void UiRect::SetAnchoredPosition(Vector2 position) {
    const Vector3 local = transform().localPosition();
    transform().SetLocalPosition(
        {position.x / kCanvasPixelsPerUnit, position.y / kCanvasPixelsPerUnit, local.z});
}

namespace {

// Whether `point` lies within `length` world units along an axis from the pivot at `origin`, the
// pivot `fraction` of the way along; a mirrored axis (negative scale) mirrors the pivot too.
bool WithinSpan(float point, float origin, float length, float fraction) {
    const float before = length >= 0.0f ? length * fraction : -length * (1.0f - fraction);
    const float after = std::fabs(length) - before;
    return point >= origin - before && point <= origin + after;
}

}  // namespace

bool UiRect::Contains(Vector2 world) const {
    const Vector3 origin = transform().position();
    const Vector3 scale = transform().lossyScale();
    return WithinSpan(world.x, origin.x, sizeDelta.x * scale.x / kCanvasPixelsPerUnit, pivot.x) &&
           WithinSpan(world.y, origin.y, sizeDelta.y * scale.y / kCanvasPixelsPerUnit, pivot.y);
}

void UiImage::SetNativeSize() {
    if (!sprite) return;
    if (auto* rect = gameObject().GetComponent<UiRect>())
        rect->sizeDelta = {sprite->size.x * kCanvasPixelsPerUnit, sprite->size.y * kCanvasPixelsPerUnit};
}

}  // namespace platform
