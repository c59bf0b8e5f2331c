#include "backends/sdl2/ControlsOverlay.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/sdl2/RenderedGame.h"

namespace {

constexpr const char* kFont = BUBBLETEA_RESOURCE_DIR "/fonts/Comfortaa-Bold.ttf";

// The controls a line lists: its text between the runs of spaces that part them, with the
// spaces inside a control that do not break read as spaces.
std::vector<std::string> ControlsOn(std::string line) {
    for (std::size_t at = line.find("\xC2\xA0"); at != std::string::npos; at = line.find("\xC2\xA0", at))
        line.replace(at, 2, " ");
    std::vector<std::string> controls;
    for (std::size_t start = 0;;) {
        const std::size_t end = line.find("   ", start);
        controls.push_back(line.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 3;
    }
    return controls;
}

// The strip drawn by SDL's software renderer into a window-sized picture in memory.
class ControlsOverlayTest : public ::testing::TestWithParam<SDL_Point> {
protected:
    int width() const { return GetParam().x; }
    int height() const { return GetParam().y; }

    sdl2::Surface target{
        SDL_CreateRGBSurfaceWithFormat(0, GetParam().x, GetParam().y, 32, SDL_PIXELFORMAT_RGBA32)};
    sdl2::Renderer renderer{SDL_CreateSoftwareRenderer(target.get())};
    std::unique_ptr<sdl2::ControlsOverlay> controls =
        std::make_unique<sdl2::ControlsOverlay>(*renderer, kFont);

    void Draw(int bottom) {
        SDL_SetRenderDrawColor(renderer.get(), RenderedGame::kClear.r, RenderedGame::kClear.g,
                               RenderedGame::kClear.b, 255);
        SDL_RenderClear(renderer.get());
        controls->Draw(width(), height(), bottom);
        SDL_RenderFlush(renderer.get());
    }
    SDL_Color Pixel(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(target->pixels) + y * target->pitch + 4 * x;
        return {p[0], p[1], p[2], p[3]};
    }
    bool Clear(int x, int y) const {
        const SDL_Color c = Pixel(x, y);
        return c.r == RenderedGame::kClear.r && c.g == RenderedGame::kClear.g &&
               c.b == RenderedGame::kClear.b;
    }
};

// Every control is listed whole on one line, in order: the lines break only between controls.
TEST_P(ControlsOverlayTest, EachControlStaysWholeOnItsLine) {
    controls->Toggle();
    Draw(height());
    std::vector<std::string> listed;
    std::istringstream lines(controls->lines());
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count)
        for (const std::string& control : ControlsOn(line)) listed.push_back(control);
    EXPECT_GT(count, 1) << "a phone's width takes more than one line";
    EXPECT_EQ(listed, std::vector<std::string>(sdl2::ControlsOverlay::kControls.begin(),
                                               sdl2::ControlsOverlay::kControls.end()))
        << controls->lines();
}

// The strip stands on the row it is given, across the window, with nothing of what is under it
// showing through, and leaves what is below that row as it was.
TEST_P(ControlsOverlayTest, TheStripStandsOnItsRowAndHidesWhatIsUnderIt) {
    Draw(height());
    EXPECT_TRUE(Clear(width() / 2, height() - 1)) << "hidden until toggled";
    controls->Toggle();
    const int bottom = height() * 9 / 10;
    Draw(bottom);
    for (const int x : {0, width() - 1}) {
        EXPECT_TRUE(Clear(x, bottom)) << x;
        const SDL_Color band = Pixel(x, bottom - 1);
        EXPECT_TRUE(Near(band, 0x3d2723, 0))
            << x << ": " << int(band.r) << "," << int(band.g) << "," << int(band.b);
    }
    for (int y = bottom; y < height(); ++y) ASSERT_TRUE(Clear(width() / 2, y)) << y;
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, ControlsOverlayTest,
                         ::testing::Values(SDL_Point{390, 844}, SDL_Point{540, 960}, SDL_Point{1080, 1920}),
                         [](const auto& p) {
                             return std::to_string(p.param.x) + "x" + std::to_string(p.param.y);
                         });

}  // namespace
