#pragma once

#include "platform/host/Vector2.h"

namespace render {

// What the camera shows on the render target: the world point at the target's centre and how
// many of the target's units a world unit takes. The target's rows run downwards, the world's y
// up. Draws are placed in the target's units (a renderer's logical size, say), which may each
// take more than one real pixel: `pixelDensity` of them, for which pictures are rasterised.
struct View {
    platform::Vector2 eye;
    platform::Vector2 targetSize;
    float pixelsPerUnit = 1.0f;
    float pixelDensity = 1.0f;

    platform::Vector2 ToTarget(platform::Vector2 world) const {
        return {(world.x - eye.x) * pixelsPerUnit + targetSize.x * 0.5f,
                targetSize.y * 0.5f - (world.y - eye.y) * pixelsPerUnit};
    }
    // The world point seen at a point of the target.
    platform::Vector2 ToWorld(platform::Vector2 target) const {
        return {eye.x + (target.x - 0.5f * targetSize.x) / pixelsPerUnit,
                eye.y + (0.5f * targetSize.y - target.y) / pixelsPerUnit};
    }
    float bottom() const { return eye.y - targetSize.y * 0.5f / pixelsPerUnit; }
};

}  // namespace render
