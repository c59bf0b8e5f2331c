#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "backends/sdl2/SdlHandles.h"
#include "platform/host/Vector2.h"
#include "render/Colour.h"

namespace sdl2 {

// A large picture turned (rotated) on SDL's software renderer while it turns (the cup tipped over), when no
// raster turned ahead of time serves: its pixels turned by a loop of its own into a streaming
// texture, nearest pixel for pixel as SDL's triangles take them, and copied onto the target.
// SDL's own turned copy makes a surface on every call, and its triangles test every pixel of
// their bounding boxes, some four times a turned picture's. Only the cells of the target's pixels
// over parts of the picture that show anything are turned and copied, runs of them at a time: the
// glass's clear middle costs nothing. The texture is kept, grown when a larger picture needs it.
class TurnedCopy {
public:
    explicit TurnedCopy(SDL_Renderer& renderer) : renderer_(renderer) {}

    // Draws `pixels` (ARGB8888) over the quad `corners` (bottom-left, bottom-right, top-right,
    // top-left, in the target's units, `pixelDensity` pixels each), tinted by `tint`. `visible`
    // are the parts of the picture that show anything, in a raster of `width` x `height` pixels
    // of it; none: all of it may. False when it has no texture to turn it into.
    bool Draw(const SDL_Surface& pixels, std::span<const platform::Vector2, 4> corners, render::Colour tint,
              std::span<const SDL_Rect> visible, int width, int height, float pixelDensity);
    // The copies the draws made since it last started counting.
    void StartCounting() { drawCalls_ = 0; }
    int drawCalls() const { return drawCalls_; }

private:
    // Where a target pixel's centre falls on the picture, in its pixels: affine in its place.
    struct Mapping {
        float x0, xx, xy;
        float y0, yx, yy;
        SDL_FPoint At(float x, float y) const { return {x0 + xx * x + xy * y, y0 + yx * x + yy * y}; }
    };

    // The corners' box.
    struct Box {
        float minX, minY, maxX, maxY;
    };

    static std::optional<Mapping> MapOnto(const std::array<SDL_FPoint, 4>& at, int w, int h);
    static Box BoxAround(const std::array<SDL_FPoint, 4>& points);
    bool Fit(int w, int h);
    bool TurnVisibleCells(const SDL_Surface& pixels, const Mapping& map, const SDL_Rect& bounds,
                          std::span<const SDL_Rect> visible, SDL_FPoint scale);
    void CopyCells(const SDL_Rect& bounds, render::Colour tint, float pixelDensity);
    static bool ShowsAnything(std::array<SDL_FPoint, 4> seen, std::span<const SDL_Rect> visible,
                              SDL_FPoint scale);
    static void TurnCell(const SDL_Surface& pixels, const Mapping& map, const SDL_Rect& cell, Uint8* out,
                         int pitch);

    SDL_Renderer& renderer_;
    Texture texture_;
    int textureW_ = 0;
    int textureH_ = 0;
    std::vector<bool> shows_;  // the cells of the last draw that show anything, by rows
    int columns_ = 0;
    int rows_ = 0;
    int drawCalls_ = 0;
};

}  // namespace sdl2
