#pragma once

#include <SDL.h>

#include <vector>

namespace sdl2 {

// A shape given as one run of rows per pixel column, turned into few rectangles: copying or
// filling a rectangle is a plain blit on a software renderer, where the same area in triangles
// costs many times more. The rows above the shape's deepest top edge (the wavy part) and those
// below it are merged into runs of neighbouring columns with the same rows, so that an upright
// glass's body is one rectangle and only its surface and slanted sides are cut finer.
class LiquidColumns {
public:
    // Starts a shape whose first column is `column`, reserving room for `columns` of them.
    void Begin(int column, int columns);
    // The rows [top, bottom) of the next column; none when bottom <= top.
    void Add(int top, int bottom);
    // Builds the rectangles; empty when the shape covers no pixel.
    const std::vector<SDL_Rect>& Rects();
    // The rows and columns every rectangle lies in.
    SDL_Rect Bounds() const;

private:
    struct Rows {
        int top;
        int bottom;
    };
    void Merge(int split, bool upper);

    int first_ = 0;
    std::vector<Rows> columns_;
    std::vector<SDL_Rect> rects_;
};

}  // namespace sdl2
