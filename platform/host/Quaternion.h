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

    Quaternion operator*(Quaternion o) const;
    Vector3 operator*(Vector3 v) const;
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    Quaternion Normalized() const;
    // Signed angle about the view axis in degrees, in (-180, 180].
    float ViewAxisDegrees() const;
    constexpr bool operator==(const Quaternion&) const = default;
};

}  // namespace platform
