#include <gtest/gtest.h>

#include <SDL_image.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "app/overlay/ScreenshotFolder.h"
#include "tests/overlay/OverlayWindow.h"
#include "tests/support/TempFolder.h"

namespace {

platform::LocalTime At(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    return platform::LocalTime(
               std::chrono::local_days(std::chrono::year(y) / std::chrono::month(mo) / std::chrono::day(d))) +
           std::chrono::hours(h) + std::chrono::minutes(mi) + std::chrono::seconds(s);
}

// Shots are named after their moment, so they sort as they were taken, and a second shot of the
// same second never overwrites the first.
TEST(ScreenshotFolderTest, NamesEachShotAfterItsMomentWithoutOverwriting) {
    TempFolder folder;
    const overlay::ScreenshotFolder shots(folder.path());
    const platform::LocalTime at = At(2026, 1, 2, 3, 4, 5);
    EXPECT_EQ(shots.NextFile(at), folder / "screenshot-20260102-030405.png");
    TempFolder::Write(folder / "screenshot-20260102-030405.png", "taken");
    EXPECT_EQ(shots.NextFile(at), folder / "screenshot-20260102-030405-2.png");
    TempFolder::Write(folder / "screenshot-20260102-030405-2.png", "taken");
    EXPECT_EQ(shots.NextFile(at), folder / "screenshot-20260102-030405-3.png");
    EXPECT_EQ(shots.NextFile(At(2026, 12, 31, 23, 59, 59)), folder / "screenshot-20261231-235959.png");
}

// F2: a PNG of the window as it was drawn, in the folder the shots go to.
TEST_F(OverlayWindow, F2WritesAPngOfTheWindow) {
    TempFolder shots;
    Frame();
    Key(SDL_SCANCODE_F2);
    ASSERT_TRUE(developer->TakeScreenshotRequest());
    const std::optional<std::filesystem::path> shot =
        overlay::ScreenshotFolder(shots / "shots").SaveNow(*window);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->parent_path(), shots / "shots");
    EXPECT_EQ(shot->extension(), ".png");
    SDL_Surface* loaded = IMG_Load(shot->c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    EXPECT_EQ(loaded->w, window->drawableSize().width);
    EXPECT_EQ(loaded->h, window->drawableSize().height);
    SDL_FreeSurface(loaded);
}

}  // namespace
