#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "backends/sdl2/Letterbox.h"

namespace {

using sdl2::Letterbox;

struct MapCase {
    const char* name;
    Letterbox::Size window;     // points
    Letterbox::Size drawable;   // pixels
    float turn;                 // degrees clockwise
    Letterbox::Size picture;    // the upright picture's pixels
    platform::Vector2 point;    // a window point
    platform::Vector2 logical;  // where the game sees it, from the bottom-left
};

void PrintTo(const MapCase& c, std::ostream* os) {
    *os << c.name;
}

const MapCase kCases[] = {
    {"ExactFitTopLeft", {1080, 1920}, {1080, 1920}, 0.0f, {1080, 1920}, {0.0f, 0.0f}, {0.0f, 1920.0f}},
    {"HalfSizeCentre", {540, 960}, {540, 960}, 0.0f, {540, 960}, {270.0f, 480.0f}, {540.0f, 960.0f}},
    // Bars of 460 pixels at each side.
    {"WiderWindowLeftEdge", {2000, 1920}, {2000, 1920}, 0.0f, {1080, 1920}, {460.0f, 1920.0f}, {0.0f, 0.0f}},
    {"WiderWindowInTheBar",
     {2000, 1920},
     {2000, 1920},
     0.0f,
     {1080, 1920},
     {100.0f, 960.0f},
     {-360.0f, 960.0f}},
    // Bars of 240 pixels above and below.
    {"TallerWindowTopEdge",
     {1080, 2400},
     {1080, 2400},
     0.0f,
     {1080, 1920},
     {1080.0f, 240.0f},
     {1080.0f, 1920.0f}},
    // Twice as many drawable pixels as points: the picture is drawn at full resolution and a
    // point still lands where it shows.
    {"HiDpiScaleTwo", {540, 960}, {1080, 1920}, 0.0f, {1080, 1920}, {135.0f, 720.0f}, {270.0f, 480.0f}},
    {"HiDpiWiderWindow", {1000, 960}, {2000, 1920}, 0.0f, {1080, 1920}, {230.0f, 0.0f}, {0.0f, 1920.0f}},
    // A square window with the phone on its right side: the picture turned a quarter clockwise
    // and shrunk so its long side fits; its top-right corner is now at the window's right edge.
    {"TurnedOnItsSide",
     {1000, 1000},
     {1000, 1000},
     90.0f,
     {563, 1000},
     {1000.0f, 781.25f},
     {1080.0f, 1920.0f}},
    {"TurnedCentreStays", {1000, 1000}, {1000, 1000}, 37.0f, {563, 1000}, {500.0f, 500.0f}, {540.0f, 960.0f}},
};

class LetterboxTest : public ::testing::TestWithParam<MapCase> {};

// Both ways: a window point to the game's pixel, and the game's pixel back to the point a finger
// must touch to reach it.
TEST_P(LetterboxTest, WindowPointsMapToTheGamesPixels) {
    const MapCase& c = GetParam();
    Letterbox box;
    box.Resize(c.window, c.drawable);
    box.SetTurn(c.turn);
    EXPECT_EQ(box.pictureSize().width, c.picture.width);
    EXPECT_EQ(box.pictureSize().height, c.picture.height);
    const platform::Vector2 logical = box.ToLogical(c.point);
    EXPECT_NEAR(logical.x, c.logical.x, 0.01f);
    EXPECT_NEAR(logical.y, c.logical.y, 0.01f);
    const platform::Vector2 point = box.ToWindow(c.logical);
    EXPECT_NEAR(point.x, c.point.x, 0.01f);
    EXPECT_NEAR(point.y, c.point.y, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Windows, LetterboxTest, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

// At every turn the turned picture's corners stay inside the drawable, touching two of its sides.
TEST(LetterboxTurnTest, TheTurnedPictureFitsTheWindow) {
    Letterbox box;
    box.Resize({800, 1000}, {800, 1000});
    for (float turn = -180.0f; turn <= 180.0f; turn += 7.5f) {
        box.SetTurn(turn);
        const Letterbox::Rect d = box.destination();
        const double a = static_cast<double>(turn) * 3.14159265358979323846 / 180.0;
        const double w = d.width;
        const double h = d.height;
        const double boundsWidth = w * std::abs(std::cos(a)) + h * std::abs(std::sin(a));
        const double boundsHeight = w * std::abs(std::sin(a)) + h * std::abs(std::cos(a));
        EXPECT_LE(boundsWidth, 800.0 + 1e-3) << turn;
        EXPECT_LE(boundsHeight, 1000.0 + 1e-3) << turn;
        EXPECT_TRUE(std::abs(boundsWidth - 800.0) < 1e-3 || std::abs(boundsHeight - 1000.0) < 1e-3) << turn;
        // Upright it sits on whole pixels, so within half a pixel of the centre.
        EXPECT_NEAR(d.x + d.width / 2.0f, 400.0f, 0.5f);
        EXPECT_NEAR(d.y + d.height / 2.0f, 500.0f, 0.5f);
    }
}

TEST(LetterboxTurnTest, OnlyPointsOverThePictureAreOnTheScreen) {
    EXPECT_TRUE(Letterbox::OnScreen({0.0f, 0.0f}));
    EXPECT_TRUE(Letterbox::OnScreen({1080.0f, 1920.0f}));
    EXPECT_FALSE(Letterbox::OnScreen({-0.5f, 10.0f}));
    EXPECT_FALSE(Letterbox::OnScreen({10.0f, 1920.5f}));
}

}  // namespace
