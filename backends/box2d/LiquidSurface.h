#pragma once

#include <array>
#include <cstddef>
#include <utility>

#include "platform/WaterBody.h"
#include "platform/host/Vector3.h"

namespace box2d {

// The waves on a liquid: each of the surface's columns is a spring pulling its height back to the
// level, with a damper so waves die down within a few seconds, and spreads to its neighbours so
// a splash runs outward. The heights live in the water body for its renderer; the speeds here.
class LiquidSurface {
public:
    static constexpr std::size_t kColumns = platform::WaterBody2D::kSurfaceColumns;
    // A column 0.1 above the level comes back at 4 units/s^2: about one bob a second.
    static constexpr float kStiffness = 40.0f;
    // Halves a wave in about half a second: a splash is gone within three.
    static constexpr float kDamping = 2.5f;
    static constexpr float kWaveSpeed = 2.5f;  // world units per second
    // How fast a column takes the vertical speed of something crossing it, per second.
    static constexpr float kCoupling = 12.0f;
    // The fastest a column is dragged: the tea runs round anything faster (a cup's wall sweeping
    // through it as the phone turns) rather than rising metres with it.
    static constexpr float kMostDrag = 3.0f;

    // A flat surface at rest, for a liquid that joins the world.
    void Reset(platform::WaterBody2D& water);
    // Something crossing the surface between world x `left` and `right` at vertical `speed`
    // drags the columns it covers toward its speed, by the share of each column it covers.
    // `origin` is the liquid's world position, read once a step by the caller: it is a walk up
    // the liquid's parents.
    void Disturb(const platform::WaterBody2D& water, platform::Vector3 origin, float left, float right,
                 float speed, float seconds);
    void Step(platform::WaterBody2D& water, float seconds);
    // The fastest up or down of the columns between world x `left` and `right`.
    float FastestUnder(const platform::WaterBody2D& water, platform::Vector3 origin, float left,
                       float right) const;

    // The world height of the surface at world x, waves included; the nearest end beyond them.
    static float SurfaceY(const platform::WaterBody2D& water, platform::Vector3 origin, float x);

private:
    // The first and last of the columns between world x `left` and `right`, as whole numbers.
    static std::pair<float, float> Covered(const platform::WaterBody2D& water, platform::Vector3 origin,
                                           float left, float right);

    std::array<float, kColumns> speed_{};
};

}  // namespace box2d
