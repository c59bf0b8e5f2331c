// The SDL renderer's draw of the gameplay screen at its busiest: a full cup with 41 toppings and
// the bubbles, the lists' buttons and the background, into a window-sized surface through SDL's
// software renderer. Once every picture and label has been drawn once, a frame allocates nothing.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "backends/sdl2/SceneRenderer.h"
#include "bench/AllocationCounter.h"
#include "bench/BenchGame.h"
#include "platform/host/Scene.h"
#include "platform/host/SceneObject.h"
#include "screens/UIManager.h"

namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct RendererFree {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

void BM_DrawGameplayScreen(benchmark::State& state) {
    BenchGame game;
    // Past the loading screen, from the menu to the gameplay screen.
    game.engine->RunFrames(60 * 7);
    if (platform::SceneObject* menu = game.engine->scene().FindObject("MainPanel")) menu->SetActive(false);
    if (UIManager* ui = UIManager::Instance()) ui->ActiveGameplayPanel();
    game.FillCup(41);

    const std::unique_ptr<SDL_Surface, SurfaceFree> target(
        SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32));
    const std::unique_ptr<SDL_Renderer, RendererFree> renderer(SDL_CreateSoftwareRenderer(target.get()));
    auto scene = std::make_unique<sdl2::SceneRenderer>(*renderer, BUBBLETEA_RESOURCE_DIR);
    auto frame = [&] {
        game.engine->Frame();
        SDL_RenderClear(renderer.get());
        scene->Draw(game.engine->scene());
        SDL_RenderFlush(renderer.get());
    };
    // Every picture and label of the screen drawn once.
    for (int i = 0; i < 60; ++i) frame();
    AllocationCounter allocations(state);
    for (auto _ : state) frame();
    allocations.Report();
    scene.reset();
}
BENCHMARK(BM_DrawGameplayScreen)->Unit(benchmark::kMillisecond);

}  // namespace
