#include "backends/sdl2/TextureCache.h"

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl2/RasterWorker.h"

namespace {

constexpr const char* kOpen =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1080\" height=\"1920\" "
    "viewBox=\"0 0 1080 1920\">";

// Stripes, rings and a gradient that cross any row a picture could be cut at.
std::string Busy() {
    std::string svg = kOpen;
    svg +=
        "<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" "
        "stop-color=\"#FF8800\"/><stop offset=\"1\" stop-color=\"#0044FF\"/></linearGradient></defs>"
        "<rect width=\"1080\" height=\"1920\" fill=\"url(#g)\"/>";
    for (int i = 0; i < 12; ++i)
        svg += "<circle cx=\"" + std::to_string(90 * i + 45) + "\" cy=\"" + std::to_string(160 * i + 77) +
               "\" r=\"" + std::to_string(60 + 7 * i) +
               "\" fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"9\"/>";
    svg += "<rect y=\"479\" width=\"1080\" height=\"3\" fill=\"#00AA00\"/></svg>";
    return svg;
}

struct Files {
    std::filesystem::path root;
    explicit Files(const std::string& name) : root(std::filesystem::path(testing::TempDir()) / name) {
        std::filesystem::create_directories(root);
        Write("opaque.svg",
              std::string(kOpen) + "<rect width=\"1080\" height=\"1920\" fill=\"#336699\"/></svg>");
        Write("corner.svg",
              std::string(kOpen) + "<rect x=\"4\" width=\"1076\" height=\"1920\" fill=\"#336699\"/></svg>");
        Write("busy.svg", Busy());
        Write("square.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" "
              "viewBox=\"0 0 100 100\"><circle cx=\"50\" cy=\"50\" r=\"50\" fill=\"#336699\"/></svg>");
    }
    void Write(const char* name, const std::string& text) const { std::ofstream(root / name) << text; }
    std::vector<char> Read(const char* name) const {
        std::ifstream in(root / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

struct SoftwareTarget {
    struct SurfaceFree {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    struct RendererFree {
        void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    };
    std::unique_ptr<SDL_Surface, SurfaceFree> surface{
        SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32)};
    std::unique_ptr<SDL_Renderer, RendererFree> renderer{SDL_CreateSoftwareRenderer(surface.get())};
};

TEST(TextureCacheTest, TellsAPictureThatLetsNothingThroughFromOneWithASeeThroughEdge) {
    const Files files("texture-cache-opaque");
    const SoftwareTarget target;
    sdl2::TextureCache cache(*target.renderer, files.root.string());
    EXPECT_TRUE(cache.Find("opaque.svg", 54.0f, 96.0f).opaque);
    EXPECT_FALSE(cache.Find("corner.svg", 54.0f, 96.0f).opaque);
}

// Shown first at its exact size; while it grows, at the half-octave steps; once it holds still
// at a size, at that exact size again, drawn on the side.
TEST(TextureCacheTest, APictureThatChangesSizeTakesStepsUntilItHoldsStill) {
    const Files files("texture-cache-sizes");
    const SoftwareTarget target;
    sdl2::TextureCache cache(*target.renderer, files.root.string());
    const auto width = [&](float w) {
        const int found = cache.Find("square.svg", w, w).width;
        cache.EndFrame();
        return found;
    };
    EXPECT_EQ(width(50.4f), 50) << "first shown";
    EXPECT_EQ(width(70.0f), sdl2::TextureCache::RasterSize(70.0f)) << "growing";
    EXPECT_EQ(width(70.0f), sdl2::TextureCache::RasterSize(70.0f))
        << "held still, drawn on the side meanwhile";
    cache.TakeAllPrepared();
    EXPECT_EQ(width(70.0f), 70) << "the exact size taken";
    EXPECT_EQ(width(50.4f), 50) << "a size drawn before";
}

TEST(TextureCacheTest, APicturePreparedAheadIsTheOneFoundAtItsSize) {
    const Files files("texture-cache-prepared");
    const SoftwareTarget target;
    sdl2::TextureCache cache(*target.renderer, files.root.string());
    cache.Find("square.svg", 20.0f, 20.0f);
    cache.EndFrame();
    cache.Prepare("square.svg", 90.0f, 90.0f);
    cache.Prepare("missing.svg", 90.0f, 90.0f);
    cache.TakeAllPrepared();
    EXPECT_EQ(cache.Find("square.svg", 90.0f, 90.0f).width, 90) << "and not its step";
    EXPECT_EQ(cache.Find("missing.svg", 90.0f, 90.0f).texture, nullptr);
}

// A tall picture drawn in bands is the picture drawn whole, or, where its rows would not line
// up, drawn whole; either way at the size asked for, stretched there when that is out of its
// proportions.
class BandedRaster : public ::testing::TestWithParam<SDL_Point> {};

TEST_P(BandedRaster, MatchesThePictureDrawnWhole) {
    const Files files("banded-raster");
    const std::vector<char> svg = files.Read("busy.svg");
    const SDL_Point size = GetParam();
    const sdl2::Surface banded = sdl2::RasterWorker::Rasterise(svg, size.x, size.y);
    SDL_RWops* source = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    const sdl2::Surface whole(IMG_LoadSizedSVG_RW(source, size.x, size.y));
    SDL_RWclose(source);
    ASSERT_TRUE(banded && whole);
    EXPECT_EQ(banded->w, size.x);
    EXPECT_EQ(banded->h, size.y);
    if (whole->w != size.x || whole->h != size.y) return;
    ASSERT_EQ(banded->format->format, whole->format->format);
    int worst = 0;
    for (int y = 0; y < whole->h; ++y) {
        const auto* a = static_cast<const Uint8*>(banded->pixels) + y * banded->pitch;
        const auto* b = static_cast<const Uint8*>(whole->pixels) + y * whole->pitch;
        for (int x = 0; x < 4 * whole->w; ++x) worst = std::max(worst, std::abs(a[x] - b[x]));
    }
    EXPECT_LE(worst, 8) << "the largest difference of a channel";
}

INSTANTIATE_TEST_SUITE_P(Sizes, BandedRaster,
                         ::testing::Values(SDL_Point{540, 960}, SDL_Point{1008, 1792}, SDL_Point{700, 960},
                                           SDL_Point{540, 1000}, SDL_Point{333, 777}),
                         [](const auto& param) {
                             return std::to_string(param.param.x) + "x" + std::to_string(param.param.y);
                         });

}  // namespace
