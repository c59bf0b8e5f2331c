#include "platform/host/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/host/FloatMath.h"

namespace platform {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
}

Quaternion Quaternion::AboutViewAxis(float degrees) {
    const float half = degrees * kDegToRad * 0.5f;
    return {0.0f, 0.0f, FloatMath::Sin(half), FloatMath::Cos(half)};
}

Quaternion Quaternion::Normalized() const {
    const float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n <= 0.0f) return identity();
    return {x / n, y / n, z / n, w / n};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float cosTheta = Dot(a, b);
    // q and -q are the same orientation; flipping b picks the shorter arc.
    if (cosTheta < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    float wa = 1.0f - t;
    float wb = t;
    if (cosTheta < 0.9995f) {
        const float theta = FloatMath::Acos(cosTheta);
        const float sinTheta = FloatMath::Sin(theta);
        wa = FloatMath::Sin((1.0f - t) * theta) / sinTheta;
        wb = FloatMath::Sin(t * theta) / sinTheta;
    }
    return Quaternion{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w}
        .Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    const float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return 2.0f * FloatMath::Acos(d) / kDegToRad;
}

float Quaternion::ViewAxisDegrees() const {
    // Exact for rotations about z; for others it is the z part of the orientation.
    const float sinz = 2.0f * (w * z + x * y);
    const float cosz = 1.0f - 2.0f * (y * y + z * z);
    const float degrees = FloatMath::Atan2(sinz, cosz) / kDegToRad;
    // A half turn comes out as -180 when w rounds to just below zero; it is reported as +180.
    return degrees <= -180.0f ? 180.0f : degrees;
}

}  // namespace platform
