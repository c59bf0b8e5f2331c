#include "backends/sdl2/LiquidPainter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>

#include "platform/host/SceneObject.h"
#include "platform/host/Transform.h"

namespace sdl2 {

namespace {

// Over the drink's picture the body only deepens the tea toward the bottom.
constexpr float kSurfaceOpacity = 0.2f;
constexpr float kBottomOpacity = 0.55f;
constexpr float kBandDepth = 0.3f;  // world units
constexpr float kBandLightening = 0.45f;
constexpr float kBubbleLightening = 0.7f;
constexpr float kBubbleOpacity = 0.45f;
constexpr int kBubbleSides = 12;

SDL_Color Scaled(SDL_Color c, float opacity) {
    c.a = static_cast<Uint8>(static_cast<float>(c.a) * opacity + 0.5f);
    return c;
}

// Toward white by `amount`, keeping the alpha.
SDL_Color Lighter(SDL_Color c, float amount) {
    const auto mix = [amount](Uint8 v) {
        return static_cast<Uint8>(static_cast<float>(v) + (255.0f - static_cast<float>(v)) * amount + 0.5f);
    };
    return {mix(c.r), mix(c.g), mix(c.b), c.a};
}

float Cross(platform::Vector2 a, platform::Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// Where a world point falls on a picture spanning `half` either side of `frame`'s origin, held to
// the picture's edges: a liquid wider than its picture goes on in the picture's edge colour.
SDL_FPoint PictureAt(const LocalFrame& frame, platform::Vector2 half, platform::Vector2 world) {
    const platform::Vector2 d = world - frame.origin;
    const float x = (d.x * frame.xAxis.x + d.y * frame.xAxis.y) / (frame.xScale() * frame.xScale());
    const float y = (d.x * frame.yAxis.x + d.y * frame.yAxis.y) / (frame.yScale() * frame.yScale());
    return {std::clamp(0.5f + 0.5f * x / half.x, 0.0f, 1.0f),
            std::clamp(0.5f - 0.5f * y / half.y, 0.0f, 1.0f)};
}

}  // namespace

bool LiquidPainter::Measure(const View& view, const platform::WaterBody2D& water) {
    if (!(water.height - water.emptyHeight > 0.0f) || !(water.width > 0.0f)) return false;
    const platform::Vector3 at = water.transform().position();
    const float step = water.width / static_cast<float>(kColumns - 1);
    for (std::size_t i = 0; i < kColumns; ++i)
        surface_[i] = {at.x + step * static_cast<float>(i), at.y + water.surface[i]};
    floor_ = view.bottom();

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
        left = std::max(left, surface_.front().x);
        right = std::min(right, surface_.back().x);
        if (!(left < right)) return false;
        cuts_[cutCount_++] = left;
        cuts_[cutCount_++] = right;
    }
    for (const platform::Vector2& point : surface_) cuts_[cutCount_++] = point.x;
    std::sort(cuts_.begin(), cuts_.begin() + static_cast<std::ptrdiff_t>(cutCount_));
    // Only the cuts over both the liquid and the glass.
    const auto first =
        std::lower_bound(cuts_.begin(), cuts_.begin() + static_cast<std::ptrdiff_t>(cutCount_), left);
    const auto last = std::upper_bound(first, cuts_.begin() + static_cast<std::ptrdiff_t>(cutCount_), right);
    std::copy(first, last, cuts_.begin());
    cutCount_ = static_cast<std::size_t>(last - first);
    return cutCount_ >= 2;
}

float LiquidPainter::SurfaceAt(float x) const {
    const float step = surface_[1].x - surface_[0].x;
    const float at = std::clamp((x - surface_[0].x) / step, 0.0f, static_cast<float>(kColumns - 1));
    const std::size_t i = std::min(static_cast<std::size_t>(at), kColumns - 2);
    const float share = at - static_cast<float>(i);
    return (1.0f - share) * surface_[i].y + share * surface_[i + 1].y;
}

void LiquidPainter::GlassAt(float x, float& low, float& high) const {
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

bool LiquidPainter::InGlass(platform::Vector2 p) const {
    bool left = false;
    bool right = false;
    for (std::size_t i = 0; i < kCorners; ++i) {
        const float side = Cross(glass_[(i + 1) % kCorners] - glass_[i], p - glass_[i]);
        left = left || side > 0.0f;
        right = right || side < 0.0f;
    }
    return !(left && right);
}

void LiquidPainter::Slice(std::size_t i, float depth, float& bottom, float& top) const {
    const float x = cuts_[i];
    const float surface = SurfaceAt(x);
    float low = floor_;
    float high = surface;
    if (hasGlass_) GlassAt(x, low, high);
    top = std::min(surface, high);
    bottom = depth < 0.0f ? low : std::max(low, surface - depth);
    // Where the glass stands above the surface there is no tea: the slice closes up.
    bottom = std::min(bottom, top);
}

void LiquidPainter::Strip(TriangleBatch& batch, const View& view, float depth, SDL_Color top,
                          SDL_Color bottom) {
    for (std::size_t i = 0; i < cutCount_; ++i) {
        float low = 0.0f;
        float high = 0.0f;
        Slice(i, depth, low, high);
        const int upper = batch.AddVertex(view.ToPixels({cuts_[i], high}), top);
        batch.AddVertex(view.ToPixels({cuts_[i], low}), bottom);
        if (i > 0) {
            batch.AddTriangle(upper - 2, upper, upper + 1);
            batch.AddTriangle(upper - 2, upper + 1, upper - 1);
        }
    }
}

void LiquidPainter::DrawPicture(TriangleBatch& batch, const View& view, const platform::WaterBody2D& water,
                                SDL_Texture* texture, const LocalFrame& frame, platform::Vector2 half,
                                SDL_Color colour) {
    if (!Measure(view, water) || colour.a == 0) return;
    if (texture == nullptr || !(half.x > 0.0f) || !(half.y > 0.0f)) {
        batch.Use(nullptr);
        Strip(batch, view, -1.0f, colour, colour);
        return;
    }
    batch.Use(texture);
    for (std::size_t i = 0; i < cutCount_; ++i) {
        float low = 0.0f;
        float high = 0.0f;
        Slice(i, -1.0f, low, high);
        const platform::Vector2 upperPoint{cuts_[i], high};
        const platform::Vector2 lowerPoint{cuts_[i], low};
        const int upper =
            batch.AddVertex(view.ToPixels(upperPoint), colour, PictureAt(frame, half, upperPoint));
        batch.AddVertex(view.ToPixels(lowerPoint), colour, PictureAt(frame, half, lowerPoint));
        if (i > 0) {
            batch.AddTriangle(upper - 2, upper, upper + 1);
            batch.AddTriangle(upper - 2, upper + 1, upper - 1);
        }
    }
}

void LiquidPainter::DrawBody(TriangleBatch& batch, const View& view, const platform::WaterBody2D& water,
                             SDL_Color colour) {
    if (!Measure(view, water)) return;
    batch.Use(nullptr);
    Strip(batch, view, -1.0f, Scaled(colour, kSurfaceOpacity), Scaled(colour, kBottomOpacity));
    const SDL_Color band = Lighter(colour, kBandLightening);
    Strip(batch, view, kBandDepth, band, Scaled(band, 0.0f));
    DrawBubbles(batch, view, water, colour);
}

void LiquidPainter::DrawFront(TriangleBatch& batch, const View& view, const platform::WaterBody2D& water,
                              SDL_Color colour) {
    if (!Measure(view, water)) return;
    batch.Use(nullptr);
    Strip(batch, view, -1.0f, colour, colour);
}

void LiquidPainter::DrawBubbles(TriangleBatch& batch, const View& view, const platform::WaterBody2D& water,
                                SDL_Color colour) {
    const platform::ParticleEmitter* emitter = water.bubbleParticles.get();
    if (emitter == nullptr || !emitter->gameObject().activeInHierarchy()) return;
    const SDL_Color bubble = Scaled(Lighter(colour, kBubbleLightening), kBubbleOpacity);
    for (std::size_t k = 0; k < emitter->count && k < emitter->particles.size(); ++k) {
        const platform::ParticleEmitter::Particle& p = emitter->particles[k];
        // A turned glass leaves the bubbles' upright paths behind.
        if (hasGlass_ && !InGlass(p.position)) continue;
        const int centre = batch.AddVertex(view.ToPixels(p.position), bubble);
        for (int side = 0; side <= kBubbleSides; ++side) {
            const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(side) / kBubbleSides;
            const platform::Vector2 rim{p.position.x + p.radius * std::cos(angle),
                                        p.position.y + p.radius * std::sin(angle)};
            const int at = batch.AddVertex(view.ToPixels(rim), bubble);
            if (side > 0) batch.AddTriangle(centre, at - 1, at);
        }
    }
}

}  // namespace sdl2
