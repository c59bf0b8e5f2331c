#pragma once

#include "platform/host/Vector3.h"

namespace platform {

// Unit quaternion for orientation. The game only turns things about the view axis (z), but
// transforms compose full rotations so that nested objects stay correct.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {}; }
    // Rotation of `degrees` about the view axis; positive turns counter-clockwise on screen.
    static Quaternion AboutViewAxis(float degrees);
    // Spherical interpolation from a to b by t clamped to 0..1, along the shorter arc.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle between two orientations in degrees, 0 to 180.
    static float Angle(Quaternion a, Quaternion b);

    // Inline: the world transforms compose these for every level of every read.
    constexpr Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    constexpr Vector3 operator*(Vector3 v) const {
        // v' = v + 2w(q×v) + 2q×(q×v), the usual expansion that avoids building a matrix.
        const Vector3 t{2.0f * (y * v.z - z * v.y), 2.0f * (z * v.x - x * v.z), 2.0f * (x * v.y - y * v.x)};
        const Vector3 qt{y * t.z - z * t.y, z * t.x - x * t.z, x * t.y - y * t.x};
        return {v.x + w * t.x + qt.x, v.y + w * t.y + qt.y, v.z + w * t.z + qt.z};
    }
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    Quaternion Normalized() const;
    // Signed angle about the view axis in degrees, in (-180, 180].
    float ViewAxisDegrees() const;
    constexpr bool operator==(const Quaternion&) const = default;
};

}  // namespace platform
