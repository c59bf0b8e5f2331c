#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "platform/WaterBody.h"
#include "platform/host/Vector2.h"
#include "render/View.h"

namespace render {

// The tea's shape in the world: from its wavy surface down to the floor of the glass that holds
// it, and only inside that glass; a liquid with no glass runs across its whole width down to the
// view's bottom. It is cut into upright slices at every column of the surface, the glass's
// corners and its two ends, and where the surface meets the glass's sides, so that every edge of
// the shape is straight within a slice.
class TeaShape {
public:
    static constexpr std::size_t kColumns = platform::WaterBody2D::kSurfaceColumns;
    static constexpr std::size_t kCorners = 4;
    // Waves may meet each side of the glass more than once; a few meetings beyond these are left
    // uncut.
    static constexpr std::size_t kMostMeetings = 8;
    static constexpr std::size_t kMaxCuts = kColumns + kCorners + 2 + kMostMeetings;

    // Reads the surface and the glass and where to cut; false when there is nothing to draw:
    // the cup is empty, or the glass and the liquid do not meet.
    bool Measure(const View& view, const platform::WaterBody2D& water);

    // The surface's height at `x`, the waves on it.
    float SurfaceAt(float x) const;
    // The inside of the glass along the upright line at `x`: from `low` up to `high`.
    void GlassAt(float x, float& low, float& high) const;
    bool InGlass(platform::Vector2 p) const;
    // The slice of the shape at cut `i`, from `depth` under the surface up to the surface (less
    // where the glass closes it).
    void Slice(std::size_t i, float depth, float& bottom, float& top) const;
    // Where the body's shading starts down from at cut `i`: the surface at rest, or the glass's
    // top where that is lower.
    float ShadingTop(std::size_t i) const;

    std::span<const float> cuts() const { return {cuts_.data(), cutCount_}; }
    const std::array<platform::Vector2, kCorners>& glass() const { return glass_; }
    bool hasGlass() const { return hasGlass_; }
    float floor() const { return floor_; }
    // The surface at rest, under the waves.
    float level() const { return level_; }

private:
    // Adds a cut wherever the surface crosses the glass's top or bottom between two cuts.
    void CutWhereTheSurfaceMeetsTheGlass();

    std::array<platform::Vector2, kColumns> surface_{};
    std::array<platform::Vector2, kCorners> glass_{};
    bool hasGlass_ = false;
    float floor_ = 0.0f;
    float level_ = 0.0f;
    std::array<float, kMaxCuts> cuts_{};
    std::size_t cutCount_ = 0;
};

}  // namespace render
