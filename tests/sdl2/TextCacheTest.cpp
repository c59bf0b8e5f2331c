#include "backends/sdl2/TextCache.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstddef>
#include <string>

#include "tests/sdl2/SoftwareTarget.h"

namespace {

// Labels in the game's own font, for SDL's software renderer drawing into a picture in memory.
struct Labels {
    SoftwareTarget target;
    sdl2::TextCache cache{*target.renderer,
                          std::string(BUBBLETEA_RESOURCE_DIR) + "/fonts/Comfortaa-Bold.ttf"};

    sdl2::TextCache::Rendered Find(const std::string& text, int pixelSize) {
        sdl2::TextCache::Style style;
        style.pixelSize = pixelSize;
        style.colour = {250, 250, 250, 255};
        style.box = {256, 256};
        return cache.Find(text, style);
    }
    static std::size_t Bytes(const sdl2::TextCache::Rendered& label) {
        return 4u * static_cast<std::size_t>(label.width) * static_cast<std::size_t>(label.height);
    }
};

// The window resized, the labels drawn for its old size go with the first frame at the new one,
// but those it draws too (a label whose size in pixels came out the same).
TEST(TextCacheTest, ANewSizeKeepsOnlyTheLabelsItsFirstFrameDraws) {
    Labels labels;
    labels.cache.Resized(540, 960);
    const sdl2::TextCache::Rendered title = labels.Find("Bubble Tea", 40);
    ASSERT_NE(title.texture, nullptr);
    labels.Find("Play", 30);
    labels.Find("DIY", 30);
    labels.cache.EndFrame();

    labels.cache.Resized(600, 1000);
    EXPECT_EQ(labels.Find("Bubble Tea", 40).texture, title.texture);
    const sdl2::TextCache::Rendered play = labels.Find("Play", 33);
    labels.cache.EndFrame();
    EXPECT_EQ(labels.cache.bytes(), Labels::Bytes(title) + Labels::Bytes(play));
}

// Past what it keeps (kScreensKept targets' worth of pixels), the labels drawn least lately go
// first, never one the frame drew: a countdown's new label each frame leaves the cache no larger.
TEST(TextCacheTest, PastWhatItKeepsTheLeastLatelyDrawnGo) {
    Labels labels;
    labels.cache.Resized(64, 64);
    ASSERT_EQ(labels.cache.budget(), sdl2::TextCache::kScreensKept * 4u * 64 * 64);
    const sdl2::TextCache::Rendered close = labels.Find("Close", 16);
    ASSERT_NE(close.texture, nullptr);
    for (int second = 1; second <= 60; ++second) {
        ASSERT_EQ(labels.Find("Close", 16).texture, close.texture) << second;
        ASSERT_NE(labels.Find("Reward in " + std::to_string(second) + " s", 16).texture, nullptr);
        labels.cache.EndFrame();
        ASSERT_LE(labels.cache.bytes(), labels.cache.budget()) << second;
    }
    EXPECT_GT(labels.cache.bytes(), Labels::Bytes(close)) << "the latest countdowns are kept too";

    // A frame that draws more than that keeps it all until the next.
    std::size_t drawn = 0;
    for (int line = 0; line < 40; ++line)
        drawn += Labels::Bytes(labels.Find("Line " + std::to_string(line), 16));
    ASSERT_GT(drawn, labels.cache.budget());
    labels.cache.EndFrame();
    EXPECT_GE(labels.cache.bytes(), drawn);
    labels.cache.EndFrame();
    EXPECT_LE(labels.cache.bytes(), labels.cache.budget());
}

}  // namespace
