#include "backends/sdl2/TextureCache.h"

#include <gtest/gtest.h>

#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "backends/sdl2/RasterWorker.h"
#include "render/RasterSizes.h"
#include "tests/sdl2/SoftwareTarget.h"
#include "tests/support/Fifo.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr const char* kOpen =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1080\" height=\"1920\" "
    "viewBox=\"0 0 1080 1920\">";

// The pictures of a test, in a folder of this process's own, removed when the test ends.
struct Files {
    TempFolder folder;
    std::filesystem::path root = folder.path();
    explicit Files(const std::string& name) : folder(name) {
        Write("opaque.svg",
              std::string(kOpen) + "<rect width=\"1080\" height=\"1920\" fill=\"#336699\"/></svg>");
        Write("corner.svg",
              std::string(kOpen) + "<rect x=\"4\" width=\"1076\" height=\"1920\" fill=\"#336699\"/></svg>");
        Write("square.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" "
              "viewBox=\"0 0 100 100\"><circle cx=\"50\" cy=\"50\" r=\"50\" fill=\"#336699\"/></svg>");
        Write(
            "bars.svg",
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"400\" viewBox=\"0 0 400 400\">"
            "<rect width=\"20\" height=\"400\" fill=\"#336699\" fill-opacity=\"0.05\"/>"
            "<rect x=\"380\" width=\"20\" height=\"400\" fill=\"#336699\"/></svg>");
        Write("block.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" "
              "viewBox=\"0 0 100 100\"><rect width=\"100\" height=\"100\" fill=\"#336699\"/></svg>");
    }
    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;
    void Write(const std::string& name, const std::string& text) const { std::ofstream(root / name) << text; }
};

TEST(TextureCacheTest, TellsAPictureThatLetsNothingThroughFromOneWithASeeThroughEdge) {
    const Files files("texture-cache-opaque");
    const SoftwareTarget target;
    sdl2::TextureCache cache(*target.renderer, files.root.string());
    EXPECT_TRUE(cache.Find("opaque.svg", 54.0f, 96.0f).opaque);
    EXPECT_FALSE(cache.Find("corner.svg", 54.0f, 96.0f).opaque);
}

// A large picture that is mostly clear is found with the parts that show anything: each of its
// two faint or solid bars lies in the parts down its whole height, the clear middle in none. One
// with little clear is copied whole.
TEST(TextureCacheTest, AMostlyClearPictureIsFoundWithThePartsThatShow) {
    const Files files("texture-cache-visible");
    const SoftwareTarget target;
    sdl2::TextureCache cache(*target.renderer, files.root.string());
    cache.EndFrame();  // past the first frame, whose large pictures stand in at half size
    const sdl2::TextureCache::Found bars = cache.Find("bars.svg", 400.0f, 400.0f);
    ASSERT_FALSE(bars.visible.empty());
    const auto inParts = [&](int x, int y) {
        const SDL_Point p{x, y};
        return std::any_of(bars.visible.begin(), bars.visible.end(),
                           [&](const SDL_Rect& part) { return SDL_PointInRect(&p, &part) == SDL_TRUE; });
    };
    for (int y = 0; y < 400; ++y) {
        ASSERT_TRUE(inParts(2, y) && inParts(18, y) && inParts(390, y)) << "row " << y;
        ASSERT_FALSE(inParts(200, y)) << "row " << y;
    }
    for (const SDL_Rect& part : bars.visible)
        EXPECT_TRUE(part.x >= 0 && part.y >= 0 && part.x + part.w <= 400 && part.y + part.h <= 400);
    EXPECT_TRUE(cache.Find("corner.svg", 400.0f, 400.0f).visible.empty());
    EXPECT_TRUE(cache.Find("square.svg", 100.0f, 100.0f).visible.empty()) << "small";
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
    EXPECT_EQ(width(70.0f), render::RasterSizes::Stepped(70.0f)) << "growing";
    EXPECT_EQ(width(70.0f), render::RasterSizes::Stepped(70.0f)) << "held still, drawn on the side meanwhile";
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

// A FIFO named as a picture is no picture: it is drawn in its flat colour, and never waited on.
TEST(TextureCacheTest, APictureThatIsNoRegularFileIsUnreadable) {
    const Files files("texture-cache-fifo");
    const Fifo fifo(files.root / "fifo.svg");
    std::filesystem::create_directory(files.root / "directory.svg");
    const SoftwareTarget target;
    sdl2::TextureCache cache(*target.renderer, files.root.string());
    for (const char* picture : {"fifo.svg", "directory.svg"}) {
        SCOPED_TRACE(picture);
        EXPECT_EQ(fifo.WithoutHanging([&] { return cache.Find(picture, 90.0f, 90.0f).texture; }), nullptr);
    }
}

// The first frame's large pictures stand in at half their size until the worker has drawn them
// exactly and kept them in the folder; the next launch reads them back from there, with what the
// folder holds for them. Small ones are drawn exactly at once, later frames' pictures not kept.
TEST(TextureCacheTest, TheFirstFramesLargePicturesComeBackFromTheFolder) {
    const Files files("texture-cache-folder");
    const std::filesystem::path folder = files.root / "rasters";
    const SoftwareTarget target;
    {
        sdl2::TextureCache first(*target.renderer, files.root.string());
        first.KeepFirstRastersIn(folder);
        const sdl2::TextureCache::Found standIn = first.Find("opaque.svg", 300.0f, 300.0f);
        ASSERT_NE(standIn.texture, nullptr);
        EXPECT_EQ(standIn.width, 150) << "drawn at half its size";
        EXPECT_EQ(first.Find("opaque.svg", 300.0f, 300.0f).texture, standIn.texture) << "asked again";
        EXPECT_EQ(first.Find("square.svg", 100.0f, 100.0f).width, 100) << "small";
        first.EndFrame();
        EXPECT_EQ(first.Find("opaque.svg", 300.0f, 300.0f).width, 150) << "while the worker draws it";
        first.TakeAllPrepared();
        EXPECT_EQ(first.Find("opaque.svg", 300.0f, 300.0f).width, 300) << "the worker's";
        first.Find("corner.svg", 300.0f, 300.0f);
    }
    ASSERT_EQ(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    // What the folder holds stands for the picture: a red square in its place shows it is read.
    std::ifstream in(files.root / "opaque.svg", std::ios::binary);
    const std::vector<char> svg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    sdl2::Surface red(SDL_CreateRGBSurfaceWithFormat(0, 300, 300, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(red.get(), nullptr, SDL_MapRGBA(red->format, 255, 0, 0, 255));
    sdl2::RasterFolder(folder).Write(svg, *red);

    sdl2::TextureCache next(*target.renderer, files.root.string());
    next.KeepFirstRastersIn(folder);
    const sdl2::TextureCache::Found found = next.Find("opaque.svg", 300.0f, 300.0f);
    ASSERT_NE(found.texture, nullptr);
    SDL_RenderCopy(target.renderer.get(), found.texture, nullptr, nullptr);
    Uint32 pixel = 0;
    const SDL_Rect one{32, 32, 1, 1};
    SDL_RenderReadPixels(target.renderer.get(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    EXPECT_EQ(pixel, 0xffff0000u);
}

// A square turned 45 degrees is a diamond as wide as its diagonal, in its texture's top left
// corner: its tips and its centre covered, the corners of the upright square clear.
void ExpectDiamond(SDL_Renderer& r, const sdl2::TextureCache::Found& turned) {
    SDL_SetRenderDrawColor(&r, 0, 0, 0, 255);
    SDL_RenderClear(&r);
    const SDL_Rect source{0, 0, turned.width, turned.height};
    SDL_RenderCopy(&r, turned.texture, &source, &source);
    const auto at = [&](int x, int y) {
        Uint32 pixel = 0;
        const SDL_Rect one{x, y, 1, 1};
        SDL_RenderReadPixels(&r, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        return pixel & 0xffffffu;
    };
    const int middle = turned.width / 2;
    for (const SDL_Point p : {SDL_Point{middle, middle}, SDL_Point{middle, 3}, SDL_Point{3, middle},
                              SDL_Point{middle, turned.height - 4}})
        EXPECT_EQ(at(p.x, p.y), 0x336699u) << "covered at " << p.x << "," << p.y;
    for (const SDL_Point p : {SDL_Point{4, 4}, SDL_Point{turned.width - 5, turned.height - 5}})
        EXPECT_EQ(at(p.x, p.y), 0u) << "clear at " << p.x << "," << p.y;
}

// A turn within half a step finds the same raster, one a step further another.
TEST(TextureCacheTest, ATurnedPictureIsADiamondMadeOncePerStep) {
    const Files files("texture-cache-turned");
    const SoftwareTarget target;
    sdl2::TextureCache cache(*target.renderer, files.root.string());
    const sdl2::TextureCache::Found turned = cache.FindTurned("block.svg", 40.0f, 40.0f, 45.0f);
    ASSERT_NE(turned.texture, nullptr);
    EXPECT_NEAR(turned.width, 59, 1);
    EXPECT_NEAR(turned.height, 59, 1);
    EXPECT_EQ(cache.FindTurned("block.svg", 40.0f, 40.0f, 45.5f).texture, turned.texture);
    EXPECT_NE(cache.FindTurned("block.svg", 40.0f, 40.0f, 50.0f).texture, turned.texture);
    const sdl2::TextureCache::Found upright = cache.FindTurned("block.svg", 40.0f, 40.0f, 90.0f);
    EXPECT_NEAR(upright.width, 42, 1) << "a quarter turn covers no more than the square";
    ExpectDiamond(*target.renderer, turned);

    // A large picture is left to triangles while it turns, and turned once it holds its angle.
    const auto large = [&](float degrees) {
        SDL_Texture* found = cache.FindTurned("block.svg", 400.0f, 400.0f, degrees).texture;
        cache.EndFrame();
        return found;
    };
    EXPECT_EQ(large(30.0f), nullptr) << "first asked";
    SDL_Texture* held = large(30.0f);
    EXPECT_NE(held, nullptr) << "held";
    EXPECT_EQ(large(31.0f), nullptr) << "turning again";
    EXPECT_EQ(large(30.0f), held) << "back at the angle it held";
}

// Two toppings of a kind lie still while a third rolls round through every step: the rolling one
// takes over the textures the others do not draw, so no texture is made after the first frame,
// the still ones keep theirs, and a reused texture shows its new turn.
TEST(TextureCacheTest, ARollingPictureTurnsIntoTheTexturesItsKindAlreadyHas) {
    const Files files("texture-cache-turn-pool");
    const SoftwareTarget target;
    sdl2::TextureCache cache(*target.renderer, files.root.string());
    const float step = 360.0f / sdl2::TextureCache::kTurnSteps;
    const auto turned = [&](int steps) {
        return cache.FindTurned("block.svg", 40.0f, 40.0f, step * static_cast<float>(steps));
    };
    SDL_Texture* still = turned(100).texture;
    SDL_Texture* other = turned(110).texture;
    std::set<SDL_Texture*> made{still, other};
    for (int steps = 0; steps < sdl2::TextureCache::kTurnSteps; ++steps) {
        const sdl2::TextureCache::Found rolling = turned(steps);
        ASSERT_NE(rolling.texture, nullptr);
        made.insert(rolling.texture);
        if (steps == 32) ExpectDiamond(*target.renderer, rolling);
        if (steps < 98 || steps > 112) {
            EXPECT_EQ(turned(100).texture, still);
            EXPECT_EQ(turned(110).texture, other);
        }
        cache.EndFrame();
    }
    EXPECT_LE(made.size(), 8u) << "twice the turns a frame draws, and a few more";

    // All three then lie still for longer than an undrawn texture is kept: theirs stay.
    SDL_Texture* last = turned(0).texture;
    for (int frame = 0; frame < 1000; ++frame) {
        ASSERT_EQ(turned(100).texture, still) << "frame " << frame;
        ASSERT_EQ(turned(110).texture, other) << "frame " << frame;
        ASSERT_EQ(turned(0).texture, last) << "frame " << frame;
        cache.EndFrame();
    }
}

// The window resized, the first frame at its new size keeps what it draws, and the rest, drawn
// for the old size, goes with that frame: uprights, a small picture's turns, a copy of pixels.
TEST(TextureCacheTest, ANewSizeKeepsOnlyWhatItsFirstFrameDraws) {
    const Files files("texture-cache-resized");
    const SoftwareTarget target;
    sdl2::TextureCache cache(*target.renderer, files.root.string());
    cache.Resized(540, 960);
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_NE(cache.Find("square.svg", 50.0f, 50.0f).texture, nullptr);
        ASSERT_NE(
            cache.FindTurned("block.svg", 40.0f, 40.0f, 30.0f + 10.0f * static_cast<float>(frame)).texture,
            nullptr);
        ASSERT_NE(cache.FindPixels("corner.svg", 90.0f, 160.0f), nullptr);
        cache.EndFrame();
    }
    ASSERT_GT(cache.bytes(), 4u * 50 * 50);

    cache.Resized(600, 1000);
    cache.Find("square.svg", 50.0f, 50.0f);
    cache.EndFrame();
    EXPECT_EQ(cache.bytes(), 4u * 50 * 50) << "a picture that kept its size in pixels stays";

    cache.Resized(700, 1200);
    cache.Find("square.svg", 70.0f, 70.0f);
    cache.EndFrame();
    const auto step = static_cast<std::size_t>(render::RasterSizes::Stepped(70.0f));
    EXPECT_EQ(cache.bytes(), 4u * step * step) << "only the step it is drawn at while it changes size";
}

// What the worker was to draw for the old size is not drawn, nor taken: the frames to come want
// other sizes. The first frame's large picture is still kept in the folder, for the next launch
// opens the window at its first size again.
TEST(TextureCacheTest, ANewSizeDropsWhatTheWorkerWasToDrawButWhatTheFolderKeeps) {
    const Files files("texture-cache-resized-worker");
    const std::filesystem::path folder = files.root / "rasters";
    const SoftwareTarget target;
    sdl2::TextureCache cache(*target.renderer, files.root.string());
    cache.KeepFirstRastersIn(folder);
    cache.Resized(300, 300);
    ASSERT_EQ(cache.Find("opaque.svg", 300.0f, 300.0f).width, 150) << "standing in at half its size";
    cache.Prepare("square.svg", 90.0f, 90.0f);
    cache.EndFrame();

    cache.Resized(200, 200);
    ASSERT_EQ(cache.Find("block.svg", 20.0f, 20.0f).width, 20);
    cache.EndFrame();
    cache.TakeAllPrepared();
    EXPECT_EQ(cache.bytes(), 4u * 20 * 20);
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

// Past what it keeps (kScreensKept targets' worth of pixels), the pictures drawn least lately go
// first, never one the frame drew: a picture drawn in every frame stays, and a frame that draws
// more than the cache keeps has it all until the next.
TEST(TextureCacheTest, PastWhatItKeepsTheLeastLatelyDrawnGoFirst) {
    const Files files("texture-cache-budget");
    constexpr std::size_t kPictures = 30;
    for (std::size_t i = 0; i < kPictures; ++i)
        files.Write("disc-" + std::to_string(i) + ".svg",
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                    "<circle cx=\"5\" cy=\"5\" r=\"5\" fill=\"#336699\"/></svg>");
    const auto disc = [](std::size_t i) { return "disc-" + std::to_string(i) + ".svg"; };
    const SoftwareTarget target;
    sdl2::TextureCache cache(*target.renderer, files.root.string());
    cache.Resized(64, 64);
    constexpr std::size_t kDisc = 4u * 100 * 100;
    ASSERT_EQ(cache.budget(), sdl2::TextureCache::kScreensKept * 4u * 64 * 64);
    const std::size_t fit = cache.budget() / kDisc;

    SDL_Texture* always = cache.Find(disc(0), 100.0f, 100.0f).texture;
    std::vector<SDL_Texture*> drawn(kPictures, nullptr);
    for (std::size_t i = 1; i < kPictures; ++i) {
        ASSERT_EQ(cache.Find(disc(0), 100.0f, 100.0f).texture, always) << "frame " << i;
        drawn[i] = cache.Find(disc(i), 100.0f, 100.0f).texture;
        cache.EndFrame();
        ASSERT_LE(cache.bytes(), cache.budget()) << "frame " << i;
    }
    EXPECT_EQ(cache.bytes(), fit * kDisc);
    for (std::size_t i = kPictures - fit + 1; i < kPictures; ++i)
        EXPECT_EQ(cache.Find(disc(i), 100.0f, 100.0f).texture, drawn[i]) << "drawn lately: " << i;
    cache.EndFrame();

    for (std::size_t i = 0; i < kPictures; ++i)
        ASSERT_NE(cache.Find(disc(i), 100.0f, 100.0f).texture, nullptr);
    cache.EndFrame();
    EXPECT_EQ(cache.bytes(), kPictures * kDisc) << "all drawn in the frame";
    cache.Find(disc(0), 100.0f, 100.0f);
    cache.EndFrame();
    EXPECT_LE(cache.bytes(), cache.budget());
}

}  // namespace
