/*
 * Constexpr arithmetic on three floats, with componentwise scaling and conversion to and from the
 * flat Vector2.
 */
#pragma once

#include "platform/host/Vector2.h"

namespace platform {

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Explicit, so a flat vector never gains a depth of 0 unnoticed; xy() goes back and drops z.
    constexpr explicit Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float k) const { return {x * k, y * k, z * k}; }
    constexpr bool operator==(const Vector3&) const = default;

    // Component-wise product and quotient: how scale applies between parent and child.
    constexpr Vector3 Scaled(Vector3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    // An axis with a zero divisor gives 0 instead of infinity or NaN, so Divided cannot undo
    // Scaled there: (2, 3, 4) by (2, 0, 4) is (1, 0, 1).
    constexpr Vector3 Divided(Vector3 o) const {
        return {o.x != 0.0f ? x / o.x : 0.0f, o.y != 0.0f ? y / o.y : 0.0f, o.z != 0.0f ? z / o.z : 0.0f};
    }
    constexpr Vector2 xy() const { return {x, y}; }

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
};

}  // namespace platform
