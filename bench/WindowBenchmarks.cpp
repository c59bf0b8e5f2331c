// The game in its real window, on whatever display SDL finds (a virtual one under xvfb-run):
// the gameplay screen at its busiest drawn and shown each frame, and the time from launch to the
// first frame on screen. Without a display they report that and measure nothing.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "backends/headless/MemoryPreferenceStore.h"
#include "backends/sdl2/GameWindow.h"
#include "backends/sdl2/Letterbox.h"
#include "backends/sdl2/RasterPrefetch.h"
#include "backends/sdl2/SdlLibrary.h"
#include "backends/sdl2/SdlPlatform.h"
#include "bench/AllocationCounter.h"
#include "bench/BenchFolder.h"
#include "bench/BenchGame.h"
#include "bench/ChildLaunch.h"
#include "engine/Engine.h"
#include "gameplay/WaterController.h"
#include "platform/Ui.h"
#include "platform/WaterBody.h"
#include "scene/GameContent.h"
#include "scene/GameResources.h"
#include "scene/GameScene.h"

namespace {

// A full cup with 41 toppings, both lists open over it, drawn into the window and shown, with the
// phone upright or turned clockwise by the first argument's degrees: the game reads the turned
// phone, so its cup turns and the tea is drunk (topped up before the drink would end). The second
// argument is 1 for the window's hand-held view, which turns the picture with the phone, and 0
// for the phone's upright screen.
void BM_WindowGameplayFrame(benchmark::State& state) {
    const auto turn = static_cast<float>(state.range(0));
    const bool handHeld = state.range(1) != 0;
    // SDL as the game starts it: a display that shows nothing (SDL's own offscreen one) is none.
    const sdl2::SdlLibrary sdl;
    std::string error;
    std::unique_ptr<sdl2::GameWindow> window =
        sdl.video() ? sdl2::GameWindow::Open(BUBBLETEA_RESOURCE_DIR, error) : nullptr;
    if (window == nullptr) {
        state.SkipWithError(("no window: " + (sdl.video() ? error : sdl.error())).c_str());
        return;
    }
    window->SetHandHeld(handHeld);
    BenchGame game;
    game.ShowBusiestGameplay();
    const float radians = turn * std::numbers::pi_v<float> / 180.0f;
    game.platform.input.SetAcceleration({std::sin(radians), -std::cos(radians), 0.0f});
    sdl2::Letterbox view;
    // The drawing's allocations on their own, apart from the game's frame.
    AllocationCounter::Part drawing;
    auto frame = [&] {
        BenchGame::KeepControlsShown();
        BenchGame::KeepTeaToDrink();
        game.engine->Frame();
        drawing.Count([&] {
            window->Draw(game.engine->scene(), turn, view);
            window->PresentUnpaced();
        });
    };
    // Every picture and label of the screen drawn, and those drawn on the side (the other
    // screens', the exact sizes of what holds still) taken.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 30; ++i) frame();
        window->WaitForPictures();
    }
    drawing.Restart();
    AllocationCounter allocations(state);
    for (auto _ : state) frame();
    allocations.Report();
    drawing.Report(state, "draw_allocs_per_iter");
    state.counters["draw_calls"] = window->sceneDrawCalls();
    const sdl2::Letterbox::Size size = window->drawableSize();
    state.SetLabel(std::to_string(size.width) + "x" + std::to_string(size.height) +
                   (handHeld ? " hand-held" : " upright screen"));
}
BENCHMARK(BM_WindowGameplayFrame)
    ->ArgNames({"turn", "hand_held"})
    ->Args({0, 0})
    ->Args({30, 0})
    ->Args({30, 1})
    ->Args({90, 0})
    ->Args({90, 1})
    ->Unit(benchmark::kMillisecond);

// What the game does from its start to its first frame on screen: read its content, open SDL and
// the window (reading the rasters kept for the loading screen meanwhile), build the scene on the
// desktop's backends and draw and show the loading screen, in one process.
// Each phase's share is reported beside the total, in milliseconds of wall time per launch. As
// the game does, the launches keep the first frame's large pictures in a folder (a fresh one
// here) and read them back: the first launch, which draws them, and the later ones, which read
// them, are reported on their own too.
void BM_LaunchToFirstFrame(benchmark::State& state) {
    // The first frame builds the scene, then draws it, then shows it.
    enum Phase { Content, Window, Scene, Draw, Show, Phases };
    constexpr std::array<const char*, Phases> kNames{"content_ms", "window_ms", "scene_ms", "draw_ms",
                                                     "show_ms"};
    std::array<double, Phases> spent{};
    const BenchFolder folder(state);
    if (!folder.made()) return;
    const std::filesystem::path rasters = folder / "rasters";
    double firstLaunch = 0.0;
    double laterLaunches = 0.0;
    double launch = 0.0;
    Uint64 mark = 0;
    const auto lap = [&](Phase phase) {
        const Uint64 now = SDL_GetPerformanceCounter();
        const double ms =
            static_cast<double>(now - mark) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
        spent[phase] += ms;
        launch += ms;
        mark = now;
    };
    for (auto _ : state) {
        mark = SDL_GetPerformanceCounter();
        launch = 0.0;
        std::string error;
        const auto content = GameContent::Load(BUBBLETEA_RESOURCE_DIR, error);
        lap(Content);
        // As the game does: the controllers left until the first frame is shown, the kept rasters
        // read while SDL opens the window.
        const sdl2::SdlLibrary sdl(sdl2::SdlLibrary::Controllers::Later);
        const auto prefetch = std::make_shared<sdl2::RasterPrefetch>(rasters);
        std::unique_ptr<sdl2::GameWindow> window =
            content && sdl.video() ? sdl2::GameWindow::Open(BUBBLETEA_RESOURCE_DIR, error) : nullptr;
        if (window == nullptr) {
            state.SkipWithError(("no window: " + (sdl.video() ? error : sdl.error())).c_str());
            return;
        }
        window->KeepFirstRastersIn(rasters, prefetch);
        lap(Window);
        headless::MemoryPreferenceStore preferences;
        auto platform = std::make_unique<sdl2::SdlPlatform>(preferences);
        GameResources::Register(*content, platform->resources);
        auto engine = std::make_unique<engine::Engine>(platform->backends());
        engine->Load([&](platform::Scene& scene) { GameScene::Build(scene, *content); });
        engine->SetRenderHook([&](platform::Scene& scene) {
            lap(Scene);
            window->Draw(scene, 0.0f, platform->view);
            lap(Draw);
        });
        engine->Frame();
        window->PresentUnpaced();
        lap(Show);
        (firstLaunch == 0.0 ? firstLaunch : laterLaunches) += launch;
        state.PauseTiming();
        // The worker keeps the exact rasters of the pictures the first frame drew at half size.
        window->WaitForPictures();
        engine.reset();
        platform.reset();
        window.reset();
        state.ResumeTiming();
    }
    for (std::size_t phase = 0; phase < Phases; ++phase)
        state.counters[kNames[phase]] = spent[phase] / static_cast<double>(state.iterations());
    state.counters["first_launch_ms"] = firstLaunch;
    if (state.iterations() > 1)
        state.counters["later_launch_ms"] = laterLaunches / static_cast<double>(state.iterations() - 1);
}
BENCHMARK(BM_LaunchToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// The game launched as a player launches it, a fresh process, against a bare SDL program
// (tools/bare-window) that opens the same window, at the same size, with the same flags and
// renderer, and shows one frame: each timed from its spawn to its first frame on screen, the two
// taking turns to go first. The argument is 0 for the game's very first launch, into a data folder
// of its own each time, and 1 for a later one, on a folder that a game played for two seconds
// left (the loading screen's rasters kept there). The iteration's time is the game's; `bare_ms`
// and `game_ms` are the means, `ratio` the game's over the bare program's, and `ratio_median` the
// median of the launches' own ratios.
void BM_LaunchBesideBareSdl(benchmark::State& state) {
    const bool kept = state.range(0) != 0;
    const sdl2::SdlLibrary sdl;
    if (!sdl.video()) {
        state.SkipWithError(("no window: " + sdl.error()).c_str());
        return;
    }
    const BenchFolder folder(state);
    if (!folder.made()) return;
    const sdl2::Letterbox::Size size = sdl2::GameWindow::OpeningSize();
    const ChildLaunch::Run bare{
        {BUBBLETEA_BARE_WINDOW_PROGRAM, std::to_string(size.width), std::to_string(size.height)}, {}, false};
    const auto gameIn = [&](const std::filesystem::path& data) {
        return ChildLaunch::Run{{BUBBLETEA_GAME_PROGRAM}, {"XDG_DATA_HOME=" + data.string()}, true};
    };
    std::string error;
    const std::filesystem::path played = folder / "played";
    if (kept) {
        ChildLaunch::Run first = gameIn(played);
        first.arguments.insert(first.arguments.end(),
                               {"--screenshot", (folder / "played.png").string(), "--after", "2"});
        if (!ChildLaunch::RunToEnd(first, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    double bareTotal = 0.0;
    double gameTotal = 0.0;
    std::vector<double> ratios;
    for (auto _ : state) {
        const std::filesystem::path data =
            kept ? played : folder / ("first-" + std::to_string(ratios.size()));
        std::optional<double> bareMs;
        std::optional<double> gameMs;
        const bool bareFirst = ratios.size() % 2 == 0;
        if (bareFirst) bareMs = ChildLaunch::TimeToFirstFrame(bare, error);
        if (!bareFirst || bareMs) gameMs = ChildLaunch::TimeToFirstFrame(gameIn(data), error);
        if (!bareFirst && gameMs) bareMs = ChildLaunch::TimeToFirstFrame(bare, error);
        if (!bareMs || !gameMs) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(*gameMs / 1000.0);
        bareTotal += *bareMs;
        gameTotal += *gameMs;
        ratios.push_back(*gameMs / *bareMs);
    }
    const auto launches = static_cast<double>(ratios.size());
    state.counters["bare_ms"] = bareTotal / launches;
    state.counters["game_ms"] = gameTotal / launches;
    state.counters["ratio"] = gameTotal / bareTotal;
    std::sort(ratios.begin(), ratios.end());
    state.counters["ratio_median"] = ratios[ratios.size() / 2];
    state.SetLabel(std::to_string(size.width) + "x" + std::to_string(size.height) +
                   (kept ? " later launch" : " first launch"));
}
BENCHMARK(BM_LaunchBesideBareSdl)
    ->ArgName("kept")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
