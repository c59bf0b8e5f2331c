#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <SDL_image.h>

#include "app/overlay/DevOverlay.h"
#include "backends/sdl2/GameWindow.h"
#include "backends/sdl2/Letterbox.h"
#include "platform/Ui.h"
#include "tests/sdl2/RenderedGame.h"
#include "tests/support/SceneGame.h"

// The game in its real window on SDL's dummy video driver, on the menu, with the developer
// overlay over it watching the game's services and store; events go to the overlay as the
// window game hands them over. Set BUBBLETEA_SNAPSHOTS to a folder to keep what a test saw.
class OverlayWindow : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        const std::string resources = RenderedGame::Artless();
        std::string error;
        window = sdl2::GameWindow::Open(resources, error);
        ASSERT_NE(window, nullptr) << error;
        developer = std::make_unique<overlay::DevOverlay>(window->sdlWindow(), window->renderer(),
                                                          resources + "/fonts/Comfortaa-Bold.ttf");
        developer->Watch({game.platform.services, [this] { return game.platform.preferences.values(); }});
        game.definition.parts.loadingScreen = false;
        game.Build([](platform::Scene& s) { s.FindObject("MainPanel")->SetActive(true); });
    }
    void TearDown() override {
        developer.reset();
        window.reset();
        SDL_Quit();
    }

    // One frame of the game, drawn with the overlay over it, as the window game draws.
    void Frame() {
        game.Frames(1);
        window->Draw(game.scene(), 0.0f, view);
        developer->Draw(game.scene());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    // Whether the overlay kept the event from the game.
    bool Send(SDL_Event event) { return developer->HandleEvent(event); }
    bool Key(SDL_Scancode key, bool down = true) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = key;
        return Send(e);
    }
    // A key pressed and let go over two frames.
    void Press(SDL_Scancode key) {
        Key(key);
        Frame();
        Key(key, false);
        Frame();
    }
    void Type(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, text, sizeof e.text.text);
        Send(e);
        Frame();
    }
    bool Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return Send(e);
    }
    // A click at (x, y) in window points, the press and the release a frame apart.
    void Click(int x, int y) {
        Mouse(SDL_MOUSEMOTION, x, y);
        Frame();
        Mouse(SDL_MOUSEBUTTONDOWN, x, y);
        Frame();
        Mouse(SDL_MOUSEBUTTONUP, x, y);
        Frame();
    }

    // What the window holds now, as the window's screenshot reads it.
    std::vector<std::uint8_t> Pixels() const {
        const sdl2::Letterbox::Size size = window->drawableSize();
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.width) *
                                         static_cast<std::size_t>(size.height) * 4u);
        SDL_RenderReadPixels(&window->renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                             size.width * 4);
        return pixels;
    }
    void Snapshot(const std::string& name) const {
        const char* folder = std::getenv("BUBBLETEA_SNAPSHOTS");
        std::string error;
        if (folder != nullptr) window->SavePng(std::string(folder) + "/" + name + ".png", error);
    }

    SceneGame game;
    std::unique_ptr<sdl2::GameWindow> window;
    std::unique_ptr<overlay::DevOverlay> developer;
    sdl2::Letterbox view;
};
