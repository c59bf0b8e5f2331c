#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>

#include "backends/sdl2/TriangleBatch.h"
#include "backends/sdl2/View.h"
#include "platform/WaterBody.h"

namespace sdl2 {

// The tea in the cup, from its wavy surface down to the floor of the glass that holds it and only
// inside that glass; nothing while the cup is empty. The drink's picture fills that shape first;
// the body over it is a little more opaque toward the bottom, with a lighter band along the
// surface, and carries the bubbles; the front is a thin veil of the same shape drawn over the
// toppings so that what is under the surface looks submerged. A liquid with no glass runs across
// its whole width down to the view's bottom.
class LiquidPainter {
public:
    // The picture `texture` spans `half` either side of `frame`'s origin; with no texture the
    // shape is filled with `colour`.
    void DrawPicture(TriangleBatch& batch, const View& view, const platform::WaterBody2D& water,
                     SDL_Texture* texture, const LocalFrame& frame, platform::Vector2 half, SDL_Color colour);
    void DrawBody(TriangleBatch& batch, const View& view, const platform::WaterBody2D& water,
                  SDL_Color colour);
    void DrawFront(TriangleBatch& batch, const View& view, const platform::WaterBody2D& water,
                   SDL_Color colour);

private:
    static constexpr std::size_t kColumns = platform::WaterBody2D::kSurfaceColumns;
    static constexpr std::size_t kCorners = 4;
    // Where the shape is cut into upright slices: every column, the glass's corners and its two
    // ends, so that every edge of the shape is straight within a slice.
    static constexpr std::size_t kMaxCuts = kColumns + kCorners + 2;

    // Reads the surface and the glass and where to cut; false when there is nothing to draw.
    bool Measure(const View& view, const platform::WaterBody2D& water);
    float SurfaceAt(float x) const;
    // The inside of the glass along the upright line at `x`.
    void GlassAt(float x, float& low, float& high) const;
    bool InGlass(platform::Vector2 p) const;
    // The slice of the shape at cut `i`, from `depth` under the surface (to the floor when
    // negative) up to the surface.
    void Slice(std::size_t i, float depth, float& bottom, float& top) const;
    // A strip of the shape `depth` deep, from `top` at the surface to `bottom` at its lower edge.
    void Strip(TriangleBatch& batch, const View& view, float depth, SDL_Color top, SDL_Color bottom);
    void DrawBubbles(TriangleBatch& batch, const View& view, const platform::WaterBody2D& water,
                     SDL_Color colour);

    std::array<platform::Vector2, kColumns> surface_{};
    std::array<platform::Vector2, kCorners> glass_{};
    bool hasGlass_ = false;
    float floor_ = 0.0f;  // the view's bottom, where a liquid with no glass ends
    std::array<float, kMaxCuts> cuts_{};
    std::size_t cutCount_ = 0;
};

}  // namespace sdl2
