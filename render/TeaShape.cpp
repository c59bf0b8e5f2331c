/*
 * Turns a liquid's surface and the glass around it into upright slices to draw. Measure does the
 * reading: it stores the surface and the glass in world units, gathers every x where an outline
 * may bend, then sorts and trims those into cuts. The slice and height queries only read what
 * Measure stored, so it has to return true before they are asked anything.
 */
#include "render/TeaShape.h"

#include <algorithm>
#include <limits>

#include "platform/host/Transform.h"
#include "render/LocalFrame.h"

namespace render {

namespace {

float Cross(platform::Vector2 a, platform::Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

}  // namespace

// The negated comparisons also turn NaN away. A width above zero keeps the step between columns
// above zero, and SurfaceAt divides by that step.
bool TeaShape::Measure(const View& view, const platform::WaterBody2D& water) {
    if (!(water.height - water.emptyHeight > 0.0f) || !(water.width > 0.0f)) return false;
    const platform::Vector3 at = water.transform().position();
    const float step = water.width / static_cast<float>(kColumns - 1);
    for (std::size_t i = 0; i < kColumns; ++i)
        surface_[i] = {at.x + step * static_cast<float>(i), at.y + water.surface[i]};
    floor_ = view.bottom();
    level_ = at.y;

    const platform::Transform* vessel = water.vessel.get();
    hasGlass_ = vessel != nullptr;
    float left = surface_.front().x;
    float right = surface_.back().x;
    cutCount_ = 0;
    if (hasGlass_) {
        const LocalFrame frame = LocalFrame::Of(*vessel);
        left = std::numeric_limits<float>::max();
        right = std::numeric_limits<float>::lowest();
        for (std::size_t i = 0; i < kCorners; ++i) {
            glass_[i] = frame.ToWorld(water.vesselInside[i].x, water.vesselInside[i].y);
            left = std::min(left, glass_[i].x);
            right = std::max(right, glass_[i].x);
            cuts_[cutCount_++] = glass_[i].x;
        }
        // The span shared by glass and surface. Both its ends become cuts, so the trimming below
        // starts and stops exactly on them. An end that is also a corner or a column appears
        // twice, which only makes a slice of no width.
        left = std::max(left, surface_.front().x);
        right = std::min(right, surface_.back().x);
        if (!(left < right)) return false;
        cuts_[cutCount_++] = left;
        cuts_[cutCount_++] = right;
    }
    for (const platform::Vector2& point : surface_) cuts_[cutCount_++] = point.x;
    const auto end = cuts_.begin() + static_cast<std::ptrdiff_t>(cutCount_);
    std::sort(cuts_.begin(), end);
    // Only the cuts over both the liquid and the glass.
    const auto first = std::lower_bound(cuts_.begin(), end, left);
    const auto last = std::upper_bound(first, end, right);
    std::copy(first, last, cuts_.begin());
    cutCount_ = static_cast<std::size_t>(last - first);
    if (hasGlass_) CutWhereTheSurfaceMeetsTheGlass();
    return cutCount_ >= 2;
}

void TeaShape::CutWhereTheSurfaceMeetsTheGlass() {
    // The count is fixed first, as crossings are appended behind the cuts being walked and get
    // sorted in at the end.
    const std::size_t uncut = cutCount_;
    const auto over = [this](float x, bool top) {
        float low = 0.0f;
        float high = 0.0f;
        GlassAt(x, low, high);
        return SurfaceAt(x) - (top ? high : low);
    };
    for (std::size_t i = 0; i + 1 < uncut; ++i)
        for (const bool top : {false, true}) {
            const float a = over(cuts_[i], top);
            const float b = over(cuts_[i + 1], top);
            if (!((a < 0.0f && b > 0.0f) || (a > 0.0f && b < 0.0f)) || cutCount_ == kMaxCuts) continue;
            // The height difference runs straight between two cuts, so its zero lies at a / (a -
            // b) of the way: 1 above and then 3 below gives 1 / 4. The opposite signs keep the
            // divisor from zero.
            cuts_[cutCount_++] = cuts_[i] + (cuts_[i + 1] - cuts_[i]) * a / (a - b);
        }
    std::sort(cuts_.begin(), cuts_.begin() + static_cast<std::ptrdiff_t>(cutCount_));
}

float TeaShape::SurfaceAt(float x) const {
    const float step = surface_[1].x - surface_[0].x;
    const float at = std::clamp((x - surface_[0].x) / step, 0.0f, static_cast<float>(kColumns - 1));
    // Stopping at the last but one column keeps i + 1 in the array. At the far end the share is
    // then 1, which gives the last column's own height.
    const std::size_t i = std::min(static_cast<std::size_t>(at), kColumns - 2);
    const float share = at - static_cast<float>(i);
    return (1.0f - share) * surface_[i].y + share * surface_[i + 1].y;
}

void TeaShape::GlassAt(float x, float& low, float& high) const {
    // Starts inside out, so the first edge met sets both ends. Where no edge spans `x`, `low`
    // stays above `high`.
    low = std::numeric_limits<float>::max();
    high = std::numeric_limits<float>::lowest();
    for (std::size_t i = 0; i < kCorners; ++i) {
        const platform::Vector2 p = glass_[i];
        const platform::Vector2 q = glass_[(i + 1) % kCorners];
        if (x < std::min(p.x, q.x) || x > std::max(p.x, q.x)) continue;
        // An upright edge meets the line along its whole length.
        const float share = q.x != p.x ? (x - p.x) / (q.x - p.x) : 0.0f;
        const float y = p.y + (q.y - p.y) * share;
        low = std::min({low, y, q.x != p.x ? y : q.y});
        high = std::max({high, y, q.x != p.x ? y : q.y});
    }
}

// A point on the same side of all four edges is inside, whichever way round the corners run. A
// point on an edge gives zero there and counts as inside.
bool TeaShape::InGlass(platform::Vector2 p) const {
    bool left = false;
    bool right = false;
    for (std::size_t i = 0; i < kCorners; ++i) {
        const float side = Cross(glass_[(i + 1) % kCorners] - glass_[i], p - glass_[i]);
        left = left || side > 0.0f;
        right = right || side < 0.0f;
    }
    return !(left && right);
}

// The depth counts from the surface even where the glass cuts the top off: surface 3, glass from 0
// to 2.5 and depth 1 give a slice from 2 to 2.5.
void TeaShape::Slice(std::size_t i, float depth, float& bottom, float& top) const {
    const float x = cuts_[i];
    const float surface = SurfaceAt(x);
    float low = floor_;
    float high = surface;
    if (hasGlass_) GlassAt(x, low, high);
    top = std::min(surface, high);
    bottom = std::max(low, surface - depth);
    // Where the glass stands above the surface there is no tea: the slice closes up.
    bottom = std::min(bottom, top);
}

float TeaShape::ShadingTop(std::size_t i) const {
    float low = floor_;
    float high = std::numeric_limits<float>::max();
    if (hasGlass_) GlassAt(cuts_[i], low, high);
    return std::min(level_, high);
}

}  // namespace render
