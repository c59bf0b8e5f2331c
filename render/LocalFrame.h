#pragma once

#include <cmath>

#include "platform/host/Transform.h"
#include "platform/host/Vector2.h"
#include "platform/host/Vector3.h"

namespace render {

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
    bool operator==(const LocalFrame&) const = default;
};

}  // namespace render
