#pragma once

#include <SDL.h>

#include <array>

#include "backends/sdl2/TriangleBatch.h"
#include "backends/sdl2/View.h"

namespace platform {
class WaterBody2D;
}

namespace sdl2 {

// The tea in the cup, from its wavy surface down to the bottom of the view. The body is drawn
// behind what floats in it, a little more opaque toward the bottom and with a lighter band
// along the surface, with its bubbles; the front is a thin veil of the same shape drawn over
// the toppings so that what is under the surface looks submerged.
class LiquidPainter {
public:
    void DrawBody(TriangleBatch& batch, const View& view, const platform::WaterBody2D& water,
                  SDL_Color colour);
    void DrawFront(TriangleBatch& batch, const View& view, const platform::WaterBody2D& water,
                   SDL_Color colour);

private:
    // The surface's points in the world, one a column.
    void ReadSurface(const platform::WaterBody2D& water);
    // A strip under the surface `depth` world units deep (to the view's bottom when negative),
    // from `top` at the surface to `bottom` at its lower edge.
    void Strip(TriangleBatch& batch, const View& view, float depth, SDL_Color top, SDL_Color bottom);
    void DrawBubbles(TriangleBatch& batch, const View& view, const platform::WaterBody2D& water,
                     SDL_Color colour);

    std::array<platform::Vector2, 64> surface_{};
};

}  // namespace sdl2
