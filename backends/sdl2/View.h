#pragma once

#include <SDL.h>

#include <cmath>

#include "platform/host/Transform.h"
#include "platform/host/Vector2.h"
#include "platform/host/Vector3.h"

namespace sdl2 {

// What the camera shows on the render target: the world point at the target's centre and how
// many target pixels a world unit takes. The target's rows run downwards, the world's y up.
struct View {
    platform::Vector2 eye;
    platform::Vector2 targetSize;
    float pixelsPerUnit = 1.0f;

    SDL_FPoint ToPixels(platform::Vector2 world) const {
        return {(world.x - eye.x) * pixelsPerUnit + targetSize.x * 0.5f,
                targetSize.y * 0.5f - (world.y - eye.y) * pixelsPerUnit};
    }
    float bottom() const { return eye.y - targetSize.y * 0.5f / pixelsPerUnit; }
};

// An object's local plane as the world sees it (the game turns things only about the view axis),
// read once per drawn thing so that its vertices cost no calls into the scene.
struct LocalFrame {
    platform::Vector2 origin;
    platform::Vector2 xAxis;
    platform::Vector2 yAxis;

    static LocalFrame Of(const platform::Transform& t) {
        const platform::Vector3 o = t.TransformPoint({0.0f, 0.0f, 0.0f});
        const platform::Vector3 x = t.TransformPoint({1.0f, 0.0f, 0.0f});
        const platform::Vector3 y = t.TransformPoint({0.0f, 1.0f, 0.0f});
        return {{o.x, o.y}, {x.x - o.x, x.y - o.y}, {y.x - o.x, y.y - o.y}};
    }
    platform::Vector2 ToWorld(float x, float y) const { return origin + xAxis * x + yAxis * y; }
    // World units per local unit along each axis.
    float xScale() const { return std::hypot(xAxis.x, xAxis.y); }
    float yScale() const { return std::hypot(yAxis.x, yAxis.y); }
};

}  // namespace sdl2
