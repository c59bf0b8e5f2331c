// The game in its real window, on whatever display SDL finds (a virtual one under xvfb-run):
// the gameplay screen at its busiest drawn and shown each frame, and the time from launch to the
// first frame on screen. Without a display they report that and measure nothing.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "backends/headless/MemoryPreferenceStore.h"
#include "backends/sdl2/GameWindow.h"
#include "backends/sdl2/Letterbox.h"
#include "backends/sdl2/SdlPlatform.h"
#include "bench/AllocationCounter.h"
#include "bench/BenchGame.h"
#include "engine/Engine.h"
#include "platform/Ui.h"
#include "scene/GameContent.h"
#include "scene/GameResources.h"
#include "scene/GameScene.h"

namespace {

// SDL's video for the life of a benchmark.
struct Video {
    const bool open = SDL_Init(SDL_INIT_VIDEO) == 0;
    ~Video() { SDL_Quit(); }
};

void Tap(BenchGame& game, const char* name) {
    if (platform::SceneObject* o = game.engine->scene().FindObject(name))
        if (auto* button = o->GetComponent<platform::UiButton>()) button->Click();
    game.engine->RunFrames(30);
}

// A full cup with 41 toppings, both lists open over it, drawn into the window and shown.
void BM_WindowGameplayFrame(benchmark::State& state) {
    const Video video;
    std::string error;
    std::unique_ptr<sdl2::GameWindow> window =
        video.open ? sdl2::GameWindow::Open(BUBBLETEA_RESOURCE_DIR, error) : nullptr;
    if (window == nullptr) {
        state.SkipWithError(("no window: " + (video.open ? error : std::string(SDL_GetError()))).c_str());
        return;
    }
    BenchGame game;
    game.engine->RunFrames(60 * 10);  // loading, the app-open ad, the menu
    Tap(game, "ButtonPlay");
    Tap(game, "ButtonDrink");
    game.FillCup(41);
    Tap(game, "ButtonSelectTopping");
    Tap(game, "ButtonSelectBG");
    sdl2::Letterbox view;
    auto frame = [&] {
        game.engine->Frame();
        window->Draw(game.engine->scene(), 0.0f, view);
        window->PresentUnpaced();
    };
    // Every picture and label of the screen drawn once.
    for (int i = 0; i < 60; ++i) frame();
    AllocationCounter allocations(state);
    for (auto _ : state) frame();
    allocations.Report();
    const sdl2::Letterbox::Size size = window->drawableSize();
    state.SetLabel(std::to_string(size.width) + "x" + std::to_string(size.height));
}
BENCHMARK(BM_WindowGameplayFrame)->Unit(benchmark::kMillisecond);

// What the game does from its start to its first frame on screen: read its content, open SDL and
// the window, build the scene on the desktop's backends and draw and show the loading screen.
// Each phase's share is reported beside the total, in milliseconds of wall time per launch.
void BM_LaunchToFirstFrame(benchmark::State& state) {
    enum Phase { Content, Window, Scene, FirstFrame, Phases };
    constexpr std::array<const char*, Phases> kNames{"content_ms", "window_ms", "scene_ms", "first_frame_ms"};
    std::array<double, Phases> spent{};
    Uint64 mark = 0;
    const auto lap = [&](Phase phase) {
        const Uint64 now = SDL_GetPerformanceCounter();
        spent[phase] +=
            static_cast<double>(now - mark) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
        mark = now;
    };
    for (auto _ : state) {
        mark = SDL_GetPerformanceCounter();
        std::string error;
        const auto content = GameContent::Load(BUBBLETEA_RESOURCE_DIR, error);
        lap(Content);
        const Video video;
        std::unique_ptr<sdl2::GameWindow> window =
            content && video.open ? sdl2::GameWindow::Open(BUBBLETEA_RESOURCE_DIR, error) : nullptr;
        if (window == nullptr) {
            state.SkipWithError(("no window: " + (video.open ? error : std::string(SDL_GetError()))).c_str());
            return;
        }
        lap(Window);
        headless::MemoryPreferenceStore preferences;
        auto platform = std::make_unique<sdl2::SdlPlatform>(preferences);
        GameResources::Register(*content, platform->resources);
        auto engine = std::make_unique<engine::Engine>(platform->backends());
        engine->Load([&](platform::Scene& scene) { GameScene::Build(scene, *content); });
        engine->SetRenderHook([&](platform::Scene& scene) { window->Draw(scene, 0.0f, platform->view); });
        lap(Scene);
        engine->Frame();
        window->PresentUnpaced();
        lap(FirstFrame);
        state.PauseTiming();
        engine.reset();
        platform.reset();
        window.reset();
        state.ResumeTiming();
    }
    for (std::size_t phase = 0; phase < Phases; ++phase)
        state.counters[kNames[phase]] = spent[phase] / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LaunchToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
