#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "backends/sdl2/GameWindow.h"
#include "backends/sdl2/Letterbox.h"
#include "platform/host/SpriteRenderer.h"
#include "tests/sdl2/RenderedGame.h"
#include "tests/support/DifferingRows.h"
#include "tests/support/SceneGame.h"

namespace {

// A red square of a world unit at (3, 6): at logical pixels (828, 1536) of the reference
// display, from its bottom-left corner.
constexpr platform::Vector3 kMarker{3.0f, 6.0f, 0.0f};
constexpr platform::Vector2 kMarkerLogical{828.0f, 1536.0f};

// The real window on SDL's dummy video driver, which needs no display: the picture is drawn,
// turned in the hand-held view and letterboxed by the window's own renderer, and read back
// through its screenshot.
class GameWindowTest : public ::testing::TestWithParam<float> {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        std::string error;
        window = sdl2::GameWindow::Open(RenderedGame::Artless(), error);
        ASSERT_NE(window, nullptr) << error;
        game.definition.parts.loadingScreen = false;
        game.Build([](platform::Scene& s) {
            platform::SceneObject& o = s.CreateObject("Marker");
            o.transform().SetPosition(kMarker);
            auto& sprite = o.AddComponent<platform::SpriteRenderer>();
            sprite.sprite = std::make_shared<const platform::Sprite>(
                platform::Sprite{"marker", {1.0f, 1.0f}, 0xff0000ffu, {}});
            sprite.sortingOrder = 1000;
        });
        game.Frames(1);
    }
    void TearDown() override {
        window.reset();
        SDL_Quit();
    }

    // What the window shows after drawing the scene for a phone turned by `turn`.
    sdl2::Surface Shot(float turn) {
        window->Draw(game.scene(), turn, view);
        std::string error;
        sdl2::Surface shot = window->Capture(error);
        EXPECT_NE(shot, nullptr) << error;
        return shot;
    }
    static SDL_Color Pixel(const SDL_Surface& s, int x, int y) {
        const auto* p = static_cast<const Uint8*>(s.pixels) + y * s.pitch + 4 * x;
        return {p[0], p[1], p[2], p[3]};
    }
    // The centre of the red marker in the window, in window points (the dummy display has no
    // HiDPI scale: they are drawable pixels); none when too little of it shows.
    static std::optional<platform::Vector2> MarkerCentre(const SDL_Surface& shot) {
        double sumX = 0.0;
        double sumY = 0.0;
        int count = 0;
        for (int y = 0; y < shot.h; ++y)
            for (int x = 0; x < shot.w; ++x) {
                const SDL_Color c = Pixel(shot, x, y);
                if (c.r > 200 && c.g < 60 && c.b < 60) {
                    sumX += x + 0.5;
                    sumY += y + 0.5;
                    ++count;
                }
            }
        if (count <= 20) return std::nullopt;
        return platform::Vector2{static_cast<float>(sumX / count), static_cast<float>(sumY / count)};
    }
    static bool IsBars(SDL_Color c) { return c.r == 43 && c.g == 30 && c.b == 26; }
    // Where the marker shows in the window, mapped back to the game's logical pixels.
    platform::Vector2 MarkerSeen(const SDL_Surface& shot) const {
        const std::optional<platform::Vector2> marker = MarkerCentre(shot);
        EXPECT_TRUE(marker.has_value());
        return marker ? view.ToLogical(*marker) : platform::Vector2{};
    }

    SceneGame game;
    std::unique_ptr<sdl2::GameWindow> window;
    sdl2::Letterbox view;
};

// In the hand-held view, where the marker shows in the window the letterbox maps back to where
// the game put it: the picture is turned the way the pointer is unturned, at every turn.
TEST_P(GameWindowTest, WhatTheHandHeldViewShowsIsWhereThePointerLands) {
    window->SetHandHeld(true);
    const auto shot = Shot(GetParam());
    ASSERT_NE(shot, nullptr);
    const std::optional<platform::Vector2> marker = MarkerCentre(*shot);
    ASSERT_TRUE(marker.has_value());
    EXPECT_EQ(view.turn(), GetParam());
    const platform::Vector2 seen = view.ToLogical(*marker);
    EXPECT_NEAR(seen.x, kMarkerLogical.x, 12.0f);
    EXPECT_NEAR(seen.y, kMarkerLogical.y, 12.0f);
    // Turned off the upright, the picture leaves the window's corners to the bars.
    if (std::fmod(std::abs(GetParam()), 180.0f) != 0.0f) {
        EXPECT_TRUE(IsBars(Pixel(*shot, 0, 0)));
    }
}

// In a window wider than the picture, with bars beside it, the picture is drawn straight into the
// window on whole pixels, and the first frame, which the launch shows before the rest of the game
// has opened, is the next one to the last pixel (tests/window/ compares them on the display's GL,
// as the window opens).
TEST_P(GameWindowTest, TheFirstFrameDrawnStraightBesideBarsShowsWhatThePictureShows) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(&window->sdlWindow(), &width, &height);
    SDL_SetWindowSize(&window->sdlWindow(), width + 40, height);
    const auto straight = Shot(GetParam());
    ASSERT_NE(straight, nullptr);
    const sdl2::Letterbox::Rect d = view.destination();
    ASSERT_GT(d.x, 0.0f) << "bars beside the picture";
    ASSERT_EQ(d.x, std::floor(d.x)) << "the picture on whole pixels, so that it is drawn straight";
    EXPECT_TRUE(IsBars(Pixel(*straight, 0, 0)));
    const auto through = Shot(GetParam());
    ASSERT_NE(through, nullptr);
    ASSERT_EQ(through->h, straight->h);
    EXPECT_EQ(DifferingRows(*straight, *through), 0) << "rows that differ, of " << straight->h;
}

// The window is the phone's own screen unless asked for the hand-held view: however the phone is
// turned, the picture stands upright and fills the window, the marker where it stands upright.
TEST_P(GameWindowTest, TheWindowShowsThePhonesScreenUprightByDefault) {
    ASSERT_FALSE(window->handHeld());
    const auto shot = Shot(GetParam());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(view.turn(), 0.0f);
    const std::optional<platform::Vector2> marker = MarkerCentre(*shot);
    ASSERT_TRUE(marker.has_value());
    const platform::Vector2 upright = view.ToWindow(kMarkerLogical);
    EXPECT_NEAR(marker->x, upright.x, 2.0f);
    EXPECT_NEAR(marker->y, upright.y, 2.0f);
    const sdl2::Letterbox::Rect d = view.destination();
    const sdl2::Letterbox::Size p = view.pictureSize();
    EXPECT_EQ(d.width, static_cast<float>(p.width)) << "copied pixel for pixel";
    EXPECT_EQ(d.height, static_cast<float>(p.height));
    // The window opens in the picture's shape: its corners are the picture's, not the bars'.
    for (const auto& [x, y] :
         {std::pair{2, 2}, {shot->w - 3, 2}, {2, shot->h - 3}, {shot->w - 3, shot->h - 3}})
        EXPECT_FALSE(IsBars(Pixel(*shot, x, y))) << "the picture reaches the corner " << x << ", " << y;
}

// The window resized, a turned picture is drawn into the texture it has while it fits, and made
// again only to grow, then as large as the display lets the picture be: SDL's GL renderers keep
// the last target texture of every size for good, so a texture for each size the window took
// would stay. Upright, it is drawn straight onto the window, into no texture at all. At every
// size the marker is still where the pointer lands.
TEST_P(GameWindowTest, AResizedWindowDrawsIntoThePictureItHasWhileItFits) {
    const bool turned = GetParam() != 0.0f;
    window->SetHandHeld(turned);
    SDL_Texture* drawnInto = nullptr;
    window->SetPictureOverlay(
        [&](sdl2::Letterbox::Size) { drawnInto = SDL_GetRenderTarget(&window->renderer()); });
    const auto shotAt = [&](int width, int height) {
        SDL_SetWindowSize(&window->sdlWindow(), width, height);
        const auto shot = Shot(GetParam());
        EXPECT_NE(shot, nullptr);
        if (shot == nullptr) return;
        EXPECT_EQ(shot->w, width);
        const platform::Vector2 seen = MarkerSeen(*shot);
        EXPECT_NEAR(seen.x, kMarkerLogical.x, 12.0f) << width << "x" << height;
        EXPECT_NEAR(seen.y, kMarkerLogical.y, 12.0f) << width << "x" << height;
    };
    Shot(GetParam());
    SDL_Texture* opened = drawnInto;
    EXPECT_EQ(opened != nullptr, turned);
    for (const SDL_Point size : {SDL_Point{300, 500}, SDL_Point{250, 640}, SDL_Point{380, 300}}) {
        shotAt(size.x, size.y);
        EXPECT_EQ(drawnInto, opened) << size.x << "x" << size.y;
    }
    // The dummy display is 1024 x 768.
    shotAt(1000, 760);
    SDL_Texture* grown = drawnInto;
    if (turned) {
        EXPECT_NE(grown, opened) << "larger than the window opened";
    }
    for (const SDL_Point size : {SDL_Point{700, 500}, SDL_Point{320, 460}, SDL_Point{1024, 768}}) {
        shotAt(size.x, size.y);
        EXPECT_EQ(drawnInto, grown) << size.x << "x" << size.y;
    }
    EXPECT_EQ(grown != nullptr, turned);
    window->SetPictureOverlay(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Turns, GameWindowTest, ::testing::Values(0.0f, 90.0f, -37.0f, 180.0f),
                         [](const auto& test) {
                             return "Turn" + std::to_string(static_cast<int>(std::abs(test.param))) +
                                    (test.param < 0.0f ? "Anticlockwise" : "");
                         });

}  // namespace
