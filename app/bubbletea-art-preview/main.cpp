// Draws SVG pictures the way the game reads them (SDL2_image's own SVG reader, at a chosen pixel
// size) onto one contact sheet over a checkerboard, so an artist sees exactly what the game will
// show, transparency included.
//   bubbletea-art-preview OUT.png WIDTHxHEIGHT FILE.svg [FILE.svg ...]
// The size is read by the number rule of every command line (PlainNumber), each side 1 to 8192.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/numbers/PlainNumber.h"
#include "backends/sdl2/SdlHandles.h"

namespace {

using sdl2::Surface;

constexpr int kGap = 16;
constexpr int kChecker = 16;
// Far past any picture the game shows, and small enough that a sheet of them stays countable.
constexpr int kMostPixels = 8192;

struct Size {
    int width;
    int height;
};

// "WIDTHxHEIGHT", each a whole number of pixels from 1 to kMostPixels.
std::optional<Size> ReadSize(std::string_view text) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    const auto width = PlainNumber::Whole(text.substr(0, x), 1, kMostPixels);
    const auto height = PlainNumber::Whole(text.substr(x + 1), 1, kMostPixels);
    if (!width || !height) return std::nullopt;
    return Size{static_cast<int>(*width), static_cast<int>(*height)};
}

Surface Render(const std::string& path, int width, int height) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr) return nullptr;
    Surface picture(IMG_LoadSizedSVG_RW(file, width, height));
    SDL_RWclose(file);
    return picture;
}

void FillChecker(SDL_Surface& sheet) {
    for (int y = 0; y < sheet.h; y += kChecker)
        for (int x = 0; x < sheet.w; x += kChecker) {
            const bool dark = ((x / kChecker) + (y / kChecker)) % 2 == 0;
            const SDL_Rect cell{x, y, kChecker, kChecker};
            SDL_FillRect(
                &sheet, &cell,
                dark ? SDL_MapRGB(sheet.format, 200, 200, 200) : SDL_MapRGB(sheet.format, 240, 240, 240));
        }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: bubbletea-art-preview OUT.png WIDTHxHEIGHT FILE.svg [FILE.svg ...]\n");
        return 2;
    }
    const std::optional<Size> size = ReadSize(argv[2]);
    if (!size) {
        std::fprintf(stderr,
                     "bubbletea-art-preview: WIDTHxHEIGHT takes two whole numbers of pixels from 1 to %d, "
                     "got '%s'\n",
                     kMostPixels, argv[2]);
        return 2;
    }
    const int width = size->width;
    const int height = size->height;
    const std::vector<std::string> files(argv + 3, argv + argc);
    const int count = static_cast<int>(files.size());
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count)))));
    const int rows = (count + columns - 1) / columns;
    Surface sheet(SDL_CreateRGBSurfaceWithFormat(0, kGap + columns * (width + kGap),
                                                 kGap + rows * (height + kGap), 32, SDL_PIXELFORMAT_RGBA32));
    if (!sheet) {
        std::fprintf(stderr, "bubbletea-art-preview: %s\n", SDL_GetError());
        return 1;
    }
    FillChecker(*sheet);
    int failures = 0;
    for (int i = 0; i < count; ++i) {
        const Surface picture = Render(files[static_cast<std::size_t>(i)], width, height);
        if (!picture) {
            std::fprintf(stderr, "bubbletea-art-preview: %s: %s\n",
                         files[static_cast<std::size_t>(i)].c_str(), SDL_GetError());
            ++failures;
            continue;
        }
        SDL_Rect where{kGap + (i % columns) * (width + kGap), kGap + (i / columns) * (height + kGap), width,
                       height};
        SDL_BlitSurface(picture.get(), nullptr, sheet.get(), &where);
    }
    if (IMG_SavePNG(sheet.get(), argv[1]) != 0) {
        std::fprintf(stderr, "bubbletea-art-preview: %s\n", SDL_GetError());
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
