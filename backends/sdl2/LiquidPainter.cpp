#include "backends/sdl2/LiquidPainter.h"

#include <cmath>
#include <cstddef>
#include <numbers>

#include "platform/WaterBody.h"
#include "platform/host/SceneObject.h"

namespace sdl2 {

namespace {

static_assert(platform::WaterBody2D::kSurfaceColumns == 64, "one surface point a column");

// The body shows a touch of what is behind it near the surface and none at the bottom.
constexpr float kSurfaceOpacity = 0.82f;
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

}  // namespace

void LiquidPainter::ReadSurface(const platform::WaterBody2D& water) {
    const platform::Vector3 at = water.transform().position();
    const float step = water.width / static_cast<float>(platform::WaterBody2D::kSurfaceColumns - 1);
    for (std::size_t i = 0; i < surface_.size(); ++i)
        surface_[i] = {at.x + step * static_cast<float>(i), at.y + water.surface[i]};
}

void LiquidPainter::Strip(TriangleBatch& batch, const View& view, float depth, SDL_Color top,
                          SDL_Color bottom) {
    const float floor = view.bottom();
    int previous = -1;
    for (const platform::Vector2& point : surface_) {
        const float lower = depth < 0.0f ? floor : point.y - depth;
        const int upper = batch.AddVertex(view.ToPixels(point), top);
        batch.AddVertex(view.ToPixels({point.x, lower}), bottom);
        if (previous >= 0) {
            batch.AddTriangle(previous, upper, upper + 1);
            batch.AddTriangle(previous, upper + 1, previous + 1);
        }
        previous = upper;
    }
}

void LiquidPainter::DrawBody(TriangleBatch& batch, const View& view, const platform::WaterBody2D& water,
                             SDL_Color colour) {
    ReadSurface(water);
    batch.Use(nullptr);
    Strip(batch, view, -1.0f, Scaled(colour, kSurfaceOpacity), colour);
    const SDL_Color band = Lighter(colour, kBandLightening);
    Strip(batch, view, kBandDepth, band, Scaled(band, 0.0f));
    DrawBubbles(batch, view, water, colour);
}

void LiquidPainter::DrawFront(TriangleBatch& batch, const View& view, const platform::WaterBody2D& water,
                              SDL_Color colour) {
    ReadSurface(water);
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
