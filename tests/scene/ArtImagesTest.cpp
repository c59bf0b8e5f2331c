#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "backends/sdl2/SdlHandles.h"
#include "platform/Ui.h"
#include "scene/ArtManifest.h"

namespace {

using sdl2::Surface;

// Reads the picture as the game does, at the size it has on the reference display, as RGBA bytes.
Surface Rasterise(const std::string& file, int width, int height) {
    SDL_RWops* source = SDL_RWFromFile(file.c_str(), "rb");
    if (source == nullptr) return nullptr;
    Surface read(IMG_LoadSizedSVG_RW(source, width, height));
    SDL_RWclose(source);
    if (!read) return nullptr;
    return Surface(SDL_ConvertSurfaceFormat(read.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

bool DrawsSomething(const SDL_Surface& picture) {
    const auto* bytes = static_cast<const std::uint8_t*>(picture.pixels);
    for (int y = 0; y < picture.h; ++y)
        for (int x = 0; x < picture.w; ++x)
            if (bytes[y * picture.pitch + x * 4 + 3] != 0) return true;
    return false;
}

// Every picture of the shipped manifest has its art, and the SVG reader draws it at the picture's
// own size: a drawing of another shape comes back smaller along one side (it would be stretched
// on screen), and one the reader cannot follow (an unsupported element, a broken gradient)
// comes back empty.
TEST(ArtImagesTest, EveryScreenPictureReadsAtItsOwnSize) {
    std::string error;
    const auto art = ArtManifest::Load(std::string(BUBBLETEA_RESOURCE_DIR) + "/art.txt", error);
    ASSERT_TRUE(art) << error;
    for (const ArtManifest::Picture& picture : art->pictures()) {
        SCOPED_TRACE(picture.path);
        ASSERT_FALSE(picture.image.empty()) << "no image named";
        const int width = static_cast<int>(std::lround(picture.size.x * platform::kCanvasPixelsPerUnit));
        const int height = static_cast<int>(std::lround(picture.size.y * platform::kCanvasPixelsPerUnit));
        const Surface drawn =
            Rasterise(std::string(BUBBLETEA_RESOURCE_DIR) + "/" + picture.image, width, height);
        ASSERT_TRUE(drawn) << picture.image << ": " << SDL_GetError();
        EXPECT_NEAR(drawn->w, width, 1) << picture.image;
        EXPECT_NEAR(drawn->h, height, 1) << picture.image;
        EXPECT_TRUE(DrawsSomething(*drawn)) << picture.image << " reads as fully transparent";
    }
}

}  // namespace
