#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <numbers>
#include <string>

#include "backends/sdl2/GameWindow.h"
#include "backends/sdl2/Letterbox.h"
#include "platform/Resources.h"
#include "platform/Ui.h"
#include "platform/host/SceneObject.h"
#include "tests/support/SceneGame.h"

// The game's scene on the headless engine, drawn with the shipped art by the real window on the
// display xvfb-run gives the tests, and read back from what the window shows. Frames are checked
// by the share of a region's pixels that look a given way, so that a blank, misplaced or broken
// frame fails while the art may change. Set BUBBLETEA_SNAPSHOTS to a folder to keep each frame
// the tests looked at as a PNG.
class WindowTest : public ::testing::Test {
protected:
    // A rectangle of the game's world, in world units (the view is 20 tall, its centre 0, 0).
    struct Area {
        float left;
        float bottom;
        float right;
        float top;
    };
    using PixelTest = std::function<bool(SDL_Color)>;

    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        std::string error;
        window = sdl2::GameWindow::Open(BUBBLETEA_RESOURCE_DIR, error);
        ASSERT_NE(window, nullptr) << error;
    }
    void TearDown() override {
        shot.reset();
        window.reset();
        SDL_Quit();
    }

    // The whole game from its loading screen.
    void Build() {
        game.Build();
        game.Frames(1);
    }
    // The game as it is once the loading screen is done: on the menu.
    void BuildOnMenu() {
        game.definition.parts.loadingScreen = false;
        game.Build([](platform::Scene& s) { s.FindObject("MainPanel")->SetActive(true); });
        game.Frames(1);
    }
    void Seconds(double s) { game.Frames(static_cast<std::int64_t>(std::lround(s * 60.0))); }

    // Draws the game's scene in the window for a phone turned `phoneTurn` degrees clockwise (the
    // picture turns with it only in the hand-held view) and reads it.
    void Show(float phoneTurn = 0.0f) { Show(game.scene(), phoneTurn); }
    // The same for another game's scene. The first time, the pictures the window draws on the
    // side are waited for and the frame drawn again: the first frame's large pictures are
    // stand-ins at half their size.
    void Show(platform::Scene& scene, float phoneTurn) {
        if (!drawn_) {
            drawn_ = true;
            window->Draw(scene, phoneTurn, view);
            window->WaitForPictures();
        }
        window->Draw(scene, phoneTurn, view);
        std::string error;
        shot = window->Capture(error);
        ASSERT_NE(shot, nullptr) << error;
        if (const char* folder = std::getenv("BUBBLETEA_SNAPSHOTS")) {
            const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
            const std::string name = std::string(folder) + "/" + test->test_suite_name() + "." +
                                     test->name() + "-" + std::to_string(shown_++) + ".png";
            window->SavePng(name, error);
        }
    }

    // The pixel of the last frame where the world point is seen, through the letterbox and turn.
    SDL_Color At(float x, float y) const { return At(*shot, x, y); }
    SDL_Color At(const SDL_Surface& frame, float x, float y) const {
        const sdl2::Letterbox::Rect d = view.destination();
        const double cx = static_cast<double>(d.x + d.width / 2.0f);
        const double cy = static_cast<double>(d.y + d.height / 2.0f);
        const double dx = static_cast<double>(x * kPixelsPerUnit / sdl2::Letterbox::kLogicalWidth * d.width);
        const double dy =
            static_cast<double>(-y * kPixelsPerUnit / sdl2::Letterbox::kLogicalHeight * d.height);
        const double a = static_cast<double>(view.turn()) * std::numbers::pi / 180.0;
        const int px = static_cast<int>(std::floor(cx + dx * std::cos(a) - dy * std::sin(a)));
        const int py = static_cast<int>(std::floor(cy + dx * std::sin(a) + dy * std::cos(a)));
        if (px < 0 || py < 0 || px >= frame.w || py >= frame.h) return {0, 0, 0, 0};
        const auto* p = static_cast<const std::uint8_t*>(frame.pixels) + py * frame.pitch + 4 * px;
        return {p[0], p[1], p[2], p[3]};
    }
    // The pixels around a world point, a tenth of a unit apart, to compare with another frame's.
    using Shot = std::array<SDL_Color, 9>;
    Shot Around(float x, float y) const {
        Shot around{};
        for (int i = 0; i < 9; ++i)
            around[static_cast<std::size_t>(i)] =
                At(x + 0.1f * static_cast<float>(i % 3 - 1), y + 0.1f * static_cast<float>(i / 3 - 1));
        return around;
    }
    // The largest change of a pixel between them, in summed steps of red, green and blue.
    static int Difference(const Shot& a, const Shot& b) {
        int most = 0;
        for (std::size_t i = 0; i < a.size(); ++i)
            most = std::max(
                most, std::abs(a[i].r - b[i].r) + std::abs(a[i].g - b[i].g) + std::abs(a[i].b - b[i].b));
        return most;
    }

    // The share of the area's pixels, sampled on a grid of a tenth of a unit, that pass `test`.
    double Share(Area area, const PixelTest& test) const {
        int passed = 0;
        int all = 0;
        for (float y = area.bottom; y <= area.top; y += 0.1f)
            for (float x = area.left; x <= area.right; x += 0.1f) {
                ++all;
                if (test(At(x, y))) ++passed;
            }
        return all > 0 ? static_cast<double>(passed) / all : 0.0;
    }

    // The share of the area's pixels that differ between the last frame and `other`.
    double ChangedShare(const SDL_Surface& other, Area area) const {
        int changed = 0;
        int all = 0;
        for (float y = area.bottom; y <= area.top; y += 0.1f)
            for (float x = area.left; x <= area.right; x += 0.1f) {
                const SDL_Color a = At(x, y);
                const SDL_Color b = At(other, x, y);
                ++all;
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24) ++changed;
            }
        return all > 0 ? static_cast<double>(changed) / all : 0.0;
    }

    // Pixel tests: near a colour (0xRRGGBB), darker than a level of brightness.
    static PixelTest Near(std::uint32_t rgb, int tolerance = 30) {
        return [rgb, tolerance](SDL_Color c) {
            const auto close = [tolerance](int a, std::uint32_t b) {
                return std::abs(a - static_cast<int>(b & 0xffu)) <= tolerance;
            };
            return close(c.r, rgb >> 16u) && close(c.g, rgb >> 8u) && close(c.b, rgb);
        };
    }
    static int Brightness(SDL_Color c) { return (c.r + c.g + c.b) / 3; }
    static PixelTest DarkerThan(int brightness) {
        return [brightness](SDL_Color c) { return Brightness(c) < brightness; };
    }
    static std::uint32_t Rgb(const platform::SpriteRef& sprite) { return sprite->color >> 8u; }
    std::uint32_t SpriteRgb(const std::string& path) { return SpriteRgb(game.scene(), path); }
    static std::uint32_t SpriteRgb(platform::Scene& scene, const std::string& path) {
        return Rgb(scene.resources().LoadSprite(path));
    }
    // Whether the window's own pixel, a few pixels in from its top-left corner, is the bars'.
    bool CornerIsBars() const {
        const auto* p = static_cast<const std::uint8_t*>(shot->pixels) + 4 * shot->pitch + 4 * 4;
        return Near(0x2b1e1au, 4)(SDL_Color{p[0], p[1], p[2], p[3]});
    }

    platform::SceneObject& Object(const char* name) {
        platform::SceneObject* o = game.scene().FindObject(name);
        if (o == nullptr) ADD_FAILURE() << "no object " << name;
        return *o;
    }
    void Click(const char* button, int frames = 30) {
        Object(button).GetComponent<platform::UiButton>()->Click();
        game.Frames(frames);
    }

    static constexpr float kPixelsPerUnit = 96.0f;

    SceneGame game;
    std::unique_ptr<sdl2::GameWindow> window;
    sdl2::Letterbox view;
    sdl2::Surface shot;

private:
    int shown_ = 0;
    bool drawn_ = false;
};
