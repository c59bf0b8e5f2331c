#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl2/SceneRenderer.h"
#include "backends/sdl2/SdlHandles.h"
#include "platform/Ui.h"
#include "platform/host/SceneObject.h"
#include "tests/support/SceneGame.h"
#include "tests/support/TempFolder.h"

// The game's scene drawn by the SDL renderer into a surface in memory: no window or display. The
// target is a quarter of the reference display (270 x 480, 24 pixels to the world unit) times
// `scale`. Set BUBBLETEA_SNAPSHOTS to a folder to keep what each test saw as PNGs.
struct RenderedGame {
    const int width;
    const int height;
    const float pixelsPerUnit;
    // What the target holds before each frame: a colour no picture of the game uses.
    static constexpr SDL_Color kClear{1, 2, 3, 255};

    SceneGame game;
    sdl2::Surface target{SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)};
    sdl2::Renderer renderer{SDL_CreateSoftwareRenderer(target.get())};
    // Declared after the SDL renderer so that it goes first.
    std::unique_ptr<sdl2::SceneRenderer> scene;

    explicit RenderedGame(int scale = 1)
        : width(270 * scale), height(480 * scale), pixelsPerUnit(24.0f * static_cast<float>(scale)) {
        game.platform.clock.SetRate(8.0);
    }

    // A resource tree with the font and no pictures, where every sprite shows its flat colour:
    // what the tests check stays the same whatever the art looks like.
    // Each test has its own, in the test process's folder, since some add pictures to it.
    static std::string Artless() {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "." + test->name();
        std::replace(name.begin(), name.end(), '/', '_');
        const std::filesystem::path root = TempFolder::Process() / "artless" / name;
        std::filesystem::create_directories(root / "fonts");
        std::filesystem::copy_file(std::filesystem::path(BUBBLETEA_RESOURCE_DIR) / "fonts/Comfortaa-Bold.ttf",
                                   root / "fonts/Comfortaa-Bold.ttf",
                                   std::filesystem::copy_options::overwrite_existing);
        return root.string();
    }

    // Builds the scene (adjusted by `adjust`) with no screen shown, only the world, and the
    // renderer on the resource tree `resources`.
    void Build(const std::function<void(platform::Scene&)>& adjust = {},
               const std::string& resources = Artless()) {
        game.definition.parts.loadingScreen = false;
        game.Build(adjust);
        scene = std::make_unique<sdl2::SceneRenderer>(*renderer, resources);
    }

    void UseCatalogue(const Catalogue& catalogue) { game.UseCatalogue(catalogue); }

    // The game as it is once the loading screen is done: on the menu.
    void BuildOnMenu(const std::function<void(platform::Scene&)>& adjust = {},
                     const std::string& resources = Artless()) {
        Build(
            [&adjust](platform::Scene& s) {
                s.FindObject("MainPanel")->SetActive(true);
                if (adjust) adjust(s);
            },
            resources);
    }

    void Draw() {
        SDL_SetRenderDrawColor(renderer.get(), kClear.r, kClear.g, kClear.b, kClear.a);
        SDL_RenderClear(renderer.get());
        scene->Draw(game.scene());
        SDL_RenderFlush(renderer.get());
    }

    // Draws a frame and keeps it as `name`.png when snapshots are asked for.
    void Snapshot(const std::string& name) {
        Draw();
        if (const char* folder = std::getenv("BUBBLETEA_SNAPSHOTS"))
            IMG_SavePNG(target.get(), (std::string(folder) + "/" + name + ".png").c_str());
    }

    // The frame as it stands, to compare with another.
    std::vector<std::uint8_t> Pixels() const {
        const auto* first = static_cast<const std::uint8_t*>(target->pixels);
        return {first, first + target->pitch * target->h};
    }

    SDL_Color Pixel(int x, int y) const {
        const auto* row = static_cast<const std::uint8_t*>(target->pixels) + y * target->pitch;
        const std::uint8_t* p = row + 4 * x;
        return {p[0], p[1], p[2], p[3]};
    }
    // The pixel where a world point is seen.
    SDL_Color PixelAt(float x, float y) const {
        return Pixel(static_cast<int>(static_cast<float>(width) / 2.0f + x * pixelsPerUnit),
                     static_cast<int>(static_cast<float>(height) / 2.0f - y * pixelsPerUnit));
    }

    platform::SceneObject& Object(const char* name) {
        platform::SceneObject* o = game.scene().FindObject(name);
        if (o == nullptr) ADD_FAILURE() << "no object " << name;
        return *o;
    }
    void Click(const char* button) { Object(button).GetComponent<platform::UiButton>()->Click(); }
};

// Colours compare within a few steps: blending rounds.
inline bool Near(SDL_Color a, std::uint32_t rgb, int tolerance = 6) {
    const auto close = [tolerance](int x, int y) { return std::abs(x - y) <= tolerance; };
    return close(a.r, static_cast<int>(rgb >> 16u & 0xffu)) &&
           close(a.g, static_cast<int>(rgb >> 8u & 0xffu)) && close(a.b, static_cast<int>(rgb & 0xffu));
}
