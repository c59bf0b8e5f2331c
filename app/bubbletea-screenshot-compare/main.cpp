// Puts two screenshots of one screen side by side with their difference, to judge a change to the
// drawing by eye: a player must see the same picture before and after.
//   bubbletea-screenshot-compare BEFORE.png AFTER.png OUT.png
// OUT.png is BEFORE, AFTER and, on the right, the difference: dark grey where the two agree within
// a few levels, otherwise four times the difference, so that a seam of one level still shows. It
// prints how many pixels differ by more than those few levels and the largest difference.
// Exit status: 0 when OUT.png is written, 1 when a picture cannot be read or written or the two
// differ in size, 2 on a wrong command line.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "backends/sdl2/SdlHandles.h"

namespace {

using sdl2::Surface;

// Differences up to this many levels in each channel are the GPU's rounding, not a change.
constexpr int kSameWithin = 8;

Surface ReadRgba(const char* path) {
    const Surface loaded(IMG_Load(path));
    Surface rgba(loaded ? SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr);
    if (!rgba) std::fprintf(stderr, "%s: cannot be read: %s\n", path, IMG_GetError());
    return rgba;
}

const Uint8* PixelAt(const SDL_Surface& s, int x, int y) {
    return static_cast<const Uint8*>(s.pixels) + y * s.pitch + 4 * x;
}

Uint8* PixelAt(SDL_Surface& s, int x, int y) {
    return static_cast<Uint8*>(s.pixels) + y * s.pitch + 4 * x;
}

struct Difference {
    long differing = 0;
    int largest = 0;
};

// Writes the difference of `before` and `after` into `out` at column `left`.
Difference DrawDifference(const SDL_Surface& before, const SDL_Surface& after, SDL_Surface& out, int left) {
    Difference found;
    for (int y = 0; y < before.h; ++y) {
        for (int x = 0; x < before.w; ++x) {
            const Uint8* a = PixelAt(before, x, y);
            const Uint8* b = PixelAt(after, x, y);
            Uint8* o = PixelAt(out, left + x, y);
            int most = 0;
            for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(int{a[c]} - int{b[c]}));
            found.largest = std::max(found.largest, most);
            const bool same = most <= kSameWithin;
            if (!same) ++found.differing;
            for (int c = 0; c < 3; ++c)
                o[c] =
                    same ? Uint8{40} : static_cast<Uint8>(std::min(255, 4 * std::abs(int{a[c]} - int{b[c]})));
            o[3] = 255;
        }
    }
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: bubbletea-screenshot-compare BEFORE.png AFTER.png OUT.png\n");
        return 2;
    }
    const Surface before = ReadRgba(argv[1]);
    const Surface after = ReadRgba(argv[2]);
    if (!before || !after) return 1;
    if (before->w != after->w || before->h != after->h) {
        std::fprintf(stderr, "%s is %dx%d, %s %dx%d: not the same screen\n", argv[1], before->w, before->h,
                     argv[2], after->w, after->h);
        return 1;
    }
    const Surface out(
        SDL_CreateRGBSurfaceWithFormat(0, 3 * before->w, before->h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!out) {
        std::fprintf(stderr, "no memory for a %dx%d picture\n", 3 * before->w, before->h);
        return 1;
    }
    SDL_Rect place{0, 0, before->w, before->h};
    SDL_SetSurfaceBlendMode(before.get(), SDL_BLENDMODE_NONE);
    SDL_SetSurfaceBlendMode(after.get(), SDL_BLENDMODE_NONE);
    SDL_BlitSurface(before.get(), nullptr, out.get(), &place);
    place.x = before->w;
    SDL_BlitSurface(after.get(), nullptr, out.get(), &place);
    const Difference found = DrawDifference(*before, *after, *out, 2 * before->w);
    if (IMG_SavePNG(out.get(), argv[3]) != 0) {
        std::fprintf(stderr, "%s: cannot be written: %s\n", argv[3], IMG_GetError());
        return 1;
    }
    const long all = static_cast<long>(before->w) * before->h;
    std::printf("%ld of %ld pixels differ by more than %d levels (%.3f%%), the largest by %d\n",
                found.differing, all, kSameWithin,
                100.0 * static_cast<double>(found.differing) / static_cast<double>(all), found.largest);
    return 0;
}
