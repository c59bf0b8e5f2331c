// Checks a screenshot of the game's window (`bubbletea --screenshot`) against the screen it must
// show: the game's portrait shape, at the window's size when one is given, not one colour, and the
// screen's own colours where its art stands (tools/screenshot-check/ScreenshotJudge.h).
//   bubbletea-screenshot-check SHOT.png SCREEN [--size WIDTHxHEIGHT]
// Exit status: 0 when the picture passes; 1, with each fault on stderr, when it does not or cannot
// be read; 2 on a wrong command line.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/sdl2/SdlHandles.h"
#include "scene/ArtManifest.h"
#include "tools/screenshot-check/ScreenshotJudge.h"

namespace {

using sdl2::Surface;

std::optional<ScreenshotJudge::Picture> ReadPng(const char* path, std::string& error) {
    const Surface loaded(IMG_Load(path));
    const Surface rgba(loaded ? SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr);
    if (!rgba) {
        error = IMG_GetError();
        return std::nullopt;
    }
    ScreenshotJudge::Picture picture{rgba->w, rgba->h, {}};
    picture.pixels.reserve(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h));
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const Uint8* p = row + 4 * x;
            picture.pixels.push_back(std::uint32_t{p[0]} << 16u | std::uint32_t{p[1]} << 8u | p[2]);
        }
    }
    return picture;
}

int Usage() {
    std::string screens;
    for (std::string_view screen : ScreenshotJudge::Screens())
        screens += (screens.empty() ? "" : ", ") + std::string(screen);
    std::fprintf(stderr,
                 "usage: bubbletea-screenshot-check SHOT.png SCREEN [--size WIDTHxHEIGHT]\n"
                 "  SCREEN is one of: %s\n",
                 screens.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<ScreenshotJudge::Size> size;
    if (argc == 5 && std::strcmp(argv[3], "--size") == 0) {
        ScreenshotJudge::Size wanted;
        if (std::sscanf(argv[4], "%dx%d", &wanted.width, &wanted.height) != 2) return Usage();
        size = wanted;
    } else if (argc != 3) {
        return Usage();
    }
    const char* path = argv[1];
    std::string error;
    const std::optional<ArtManifest> art =
        ArtManifest::Load(std::string(BUBBLETEA_RESOURCE_DIR) + "/art.txt", error);
    if (!art) {
        std::fprintf(stderr, "bubbletea-screenshot-check: %s\n", error.c_str());
        return 1;
    }
    const std::optional<ScreenshotJudge::Picture> picture = ReadPng(path, error);
    if (!picture) {
        std::fprintf(stderr, "%s: cannot be read: %s\n", path, error.c_str());
        return 1;
    }
    const std::vector<std::string> faults = ScreenshotJudge(*art).Judge(*picture, argv[2], size);
    for (const std::string& fault : faults) std::fprintf(stderr, "%s: %s\n", path, fault.c_str());
    if (!faults.empty()) return 1;
    std::printf("%s: the %s screen, %dx%d\n", path, argv[2], picture->width, picture->height);
    return 0;
}
