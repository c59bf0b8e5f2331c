// The SDL renderer's draw of the gameplay screen at its busiest: a full cup with 41 toppings and
// the bubbles, both lists open and the background, into a window-sized surface through SDL's
// software renderer. Once every picture and label has been drawn once, a frame allocates nothing.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "backends/sdl2/CopyReplay.h"
#include "backends/sdl2/FrameArt.h"
#include "backends/sdl2/SceneRenderer.h"
#include "backends/sdl2/SdlHandles.h"
#include "backends/sdl2/TextCache.h"
#include "backends/sdl2/TextureCache.h"
#include "bench/AllocationCounter.h"
#include "bench/BenchGame.h"
#include "platform/host/Scene.h"
#include "render/DrawListBuilder.h"

namespace {

// Draws the busiest gameplay screen a frame at a time, each frame after `step` has set it up, and
// measures the frames once every picture and label has been drawn and those drawn on the side
// (the other screens', the exact sizes of what holds still) are taken.
template <typename Step>
void MeasureFrames(benchmark::State& state, BenchGame& game, Step step) {
    // In the format of the window's picture, which the game draws into.
    const sdl2::Surface target(SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888));
    const sdl2::Renderer renderer(SDL_CreateSoftwareRenderer(target.get()));
    auto scene = std::make_unique<sdl2::SceneRenderer>(*renderer, BUBBLETEA_RESOURCE_DIR);
    // The game's own frame may allocate now and then (an ad shown, say); the drawing's
    // allocations are counted on their own.
    AllocationCounter::Part drawing;
    auto frame = [&] {
        BenchGame::KeepControlsShown();
        step();
        game.engine->Frame();
        drawing.Count([&] {
            SDL_RenderClear(renderer.get());
            scene->Draw(game.engine->scene());
            SDL_RenderFlush(renderer.get());
        });
    };
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 30; ++i) frame();
        scene->WaitForPictures();
    }
    drawing.Restart();
    AllocationCounter allocations(state);
    for (auto _ : state) frame();
    allocations.Report();
    drawing.Report(state, "draw_allocs_per_iter");
    state.counters["draw_calls"] = scene->drawCalls();
    scene.reset();
}

void BM_DrawGameplayScreen(benchmark::State& state) {
    BenchGame game;
    game.ShowBusiestGameplay();
    MeasureFrames(state, game, [] {});
}
BENCHMARK(BM_DrawGameplayScreen)->Unit(benchmark::kMillisecond);

// The same screen while the phone is held some 70 degrees over and the tea is drunk (topped up
// whenever the drink would end, so it goes on for as long as the measurement takes): the cup, the
// tea's shape and the toppings turn and the level falls, so the tea's picture and shading are
// made anew each frame and toppings tumble to angles not drawn before. (At 40 degrees a full
// cup's rim stays above the tea, which is never drunk.) The measurement starts five seconds
// into the drink: the first seconds after the phone turns cost more on the software renderer, the
// cup still turning and every topping rolling to new angles at once, and would make the figure
// depend on how many frames the measurement takes.
void BM_DrawDrinkingFrame(benchmark::State& state) {
    BenchGame game;
    game.ShowBusiestGameplay();
    game.platform.input.SetAcceleration({0.8f, 0.0f, 0.0f});
    for (int i = 0; i < 300; ++i) {
        BenchGame::KeepTeaToDrink();
        game.engine->Frame();
    }
    MeasureFrames(state, game, BenchGame::KeepTeaToDrink);
}
BENCHMARK(BM_DrawDrinkingFrame)->Unit(benchmark::kMillisecond);

// Building the frame's draw list for the busiest gameplay screen alone: the walk over the scene and
// its rules, each picture and label found in the window's own caches, none of it drawn. The
// pictures are drawn once by the software renderer's replay first, so that the caches hold them.
void BM_BuildDrawList(benchmark::State& state) {
    BenchGame game;
    game.ShowBusiestGameplay();
    const sdl2::Surface target(SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888));
    const sdl2::Renderer renderer(SDL_CreateSoftwareRenderer(target.get()));
    auto textures = std::make_unique<sdl2::TextureCache>(*renderer, BUBBLETEA_RESOURCE_DIR);
    auto texts = std::make_unique<sdl2::TextCache>(
        *renderer, std::string(BUBBLETEA_RESOURCE_DIR) + "/fonts/Comfortaa-Bold.ttf");
    auto art = std::make_unique<sdl2::FrameArt>(*textures, *texts, sdl2::FrameArt::TeaPicture::AsPixels);
    auto builder = std::make_unique<render::DrawListBuilder>(*art);
    auto replay = std::make_unique<sdl2::CopyReplay>(*renderer, *textures, *art);
    const platform::Vector2 size{540.0f, 960.0f};
    auto build = [&] {
        art->BeginFrame();
        const render::DrawList& list = builder->Build(game.engine->scene(), size, 1.0f);
        textures->EndFrame();
        texts->EndFrame();
        return list.commands().size();
    };
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 30; ++i) {
            BenchGame::KeepControlsShown();
            game.engine->Frame();
            art->BeginFrame();
            replay->Replay(builder->Build(game.engine->scene(), size, 1.0f));
            textures->EndFrame();
            texts->EndFrame();
        }
        textures->TakeAllPrepared();
    }
    std::size_t commands = 0;
    AllocationCounter allocations(state);
    for (auto _ : state) benchmark::DoNotOptimize(commands = build());
    allocations.Report();
    state.counters["commands"] = static_cast<double>(commands);
    replay.reset();
    builder.reset();
    art.reset();
    texts.reset();
    textures.reset();
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
