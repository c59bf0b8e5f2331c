/*
 * Keeps a row of columns as a small wave model and answers where the surface stands at a given x.
 * Disturb changes only the columns' speeds, and Step later turns those into heights, which
 * SurfaceY blends between neighbouring columns. Reset zeroes both, since a height and its speed
 * describe one column under the same index.
 */
#include "backends/box2d/LiquidSurface.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace box2d {

namespace {

// Columns stand on both ends of the liquid, so its width splits into one gap fewer than there are
// columns.
constexpr float kLastColumn = static_cast<float>(LiquidSurface::kColumns - 1);

float Spacing(const platform::WaterBody2D& water) {
    return water.width / kLastColumn;
}

}  // namespace

void LiquidSurface::Reset(platform::WaterBody2D& water) {
    water.surface.fill(0.0f);
    speed_.fill(0.0f);
}

// Column i stands for the strip of one spacing centred on it; these are the ones a stretch of
// the surface covers some of.
std::pair<float, float> LiquidSurface::Covered(const platform::WaterBody2D& water, platform::Vector3 origin,
                                               float left, float right) {
    const float spacing = Spacing(water);
    const float x0 = origin.x;
    // The range may take in a neighbour that is not covered: with spacing 0.1, a stretch from 0.32
    // to 0.38 gives 2 to 5, though only strips 3 and 4 are touched. Well off the liquid, first
    // exceeds last and the loops do nothing.
    const float first = std::max(std::floor((left - x0) / spacing - 0.5f), 0.0f);
    const float last = std::min(std::ceil((right - x0) / spacing + 0.5f), kLastColumn);
    return {first, last};
}

void LiquidSurface::Disturb(const platform::WaterBody2D& water, platform::Vector3 origin, float left,
                            float right, float speed, float seconds) {
    const float spacing = Spacing(water);
    // The negated comparisons turn away NaN too; one NaN speed would spread to the neighbours in
    // later steps.
    if (!(spacing > 0.0f) || !(right >= left) || !std::isfinite(speed)) return;
    const float x0 = origin.x;
    const auto [first, last] = Covered(water, origin, left, right);
    // Capped at 1 so a long step cannot carry a column past the target speed.
    const float pull = std::min(kCoupling * seconds, 1.0f);
    speed = std::clamp(speed, -kMostDrag, kMostDrag);
    for (float i = first; i <= last; i += 1.0f) {
        const float centre = x0 + i * spacing;
        const float covered =
            std::min(right, centre + 0.5f * spacing) - std::max(left, centre - 0.5f * spacing);
        if (covered <= 0.0f) continue;
        float& v = speed_[static_cast<std::size_t>(i)];
        // Half covered with a pull of 0.2, a still column dragged at 3 gains 0.3.
        v += std::min(covered / spacing, 1.0f) * pull * (speed - v);
    }
}

void LiquidSurface::Step(platform::WaterBody2D& water, float seconds) {
    const float spacing = Spacing(water);
    if (!(spacing > 0.0f) || !std::isfinite(spacing)) return;
    // Close columns (a narrow liquid) would make spreading stiffer than a step can follow;
    // it is held where the step stays stable.
    const float spread = std::min(kWaveSpeed * kWaveSpeed / (spacing * spacing), 0.5f / (seconds * seconds));
    std::array<float, kColumns>& h = water.surface;
    std::array<float, kColumns> pull{};
    for (std::size_t i = 0; i < kColumns; ++i) {
        // The ends mirror their neighbour: a wave reflects there.
        const float before = h[i == 0 ? 1 : i - 1];
        const float after = h[i + 1 == kColumns ? kColumns - 2 : i + 1];
        pull[i] = -kStiffness * h[i] - kDamping * speed_[i] + spread * (before - 2.0f * h[i] + after);
    }
    // Heights change only after every pull is known, so column order does not matter. Speed goes
    // first, because moving by the old speed would feed energy into the waves.
    for (std::size_t i = 0; i < kColumns; ++i) {
        speed_[i] += pull[i] * seconds;
        h[i] += speed_[i] * seconds;
    }
}

float LiquidSurface::FastestUnder(const platform::WaterBody2D& water, platform::Vector3 origin, float left,
                                  float right) const {
    if (!(Spacing(water) > 0.0f) || !(right >= left)) return 0.0f;
    const auto [first, last] = Covered(water, origin, left, right);
    float fastest = 0.0f;
    for (float i = first; i <= last; i += 1.0f)
        fastest = std::max(fastest, std::abs(speed_[static_cast<std::size_t>(i)]));
    return fastest;
}

float LiquidSurface::SurfaceY(const platform::WaterBody2D& water, platform::Vector3 origin, float x) {
    const float spacing = Spacing(water);
    if (!(spacing > 0.0f)) return origin.y;
    const float at = std::clamp((x - origin.x) / spacing, 0.0f, kLastColumn);
    // Held one short of the last column so i + 1 stays in range; at the right end share becomes 1.
    const float below = std::min(std::floor(at), kLastColumn - 1.0f);
    const std::size_t i = static_cast<std::size_t>(below);
    const float share = at - below;
    return origin.y + (1.0f - share) * water.surface[i] + share * water.surface[i + 1];
}

}  // namespace box2d
