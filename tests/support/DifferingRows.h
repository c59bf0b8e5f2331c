#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstring>

// How many rows of two pictures of one size differ in any byte of their pixels (four bytes a
// pixel), for frames that must be the same to the last pixel.
inline int DifferingRows(const SDL_Surface& a, const SDL_Surface& b) {
    int differing = 0;
    for (int y = 0; y < a.h; ++y)
        if (std::memcmp(static_cast<const Uint8*>(a.pixels) + y * a.pitch,
                        static_cast<const Uint8*>(b.pixels) + y * b.pitch,
                        static_cast<std::size_t>(a.w) * 4) != 0)
            ++differing;
    return differing;
}
