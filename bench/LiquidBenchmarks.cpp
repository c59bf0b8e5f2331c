// A frame of a full, still cup: 41 toppings of every kind floating and sunk, the tea's waves
// moving and its bubbles streaming at their full number. Nothing of it may allocate.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/AllocationCounter.h"
#include "bench/BenchGame.h"
#include "gameplay/GameplayManager.h"
#include "gameplay/WaterController.h"
#include "platform/Resources.h"
#include "platform/WaterBody.h"

namespace {

void BM_FullCupLiquidFrame(benchmark::State& state) {
    BenchGame game;
    GameplayManager* gameplay = GameplayManager::Instance();
    WaterController* water = WaterController::Instance();
    gameplay->StartGame(7);
    game.engine->RunFrames(60 * 15);  // poured to the top; the upright phone asks for no drink
    water->zippyWater->height = WaterController::MAX_HEIGHT_WATER;
    for (int i = 0; i < 41; ++i) {
        const int id = i % 20;
        gameplay->InputTopping(
            game.platform.resources.LoadTemplate("Topping/Topping " + std::to_string(id) + "/GameObject"),
            id);
        game.engine->RunFrames(12);
    }
    game.engine->RunFrames(60 * 10);
    AllocationCounter allocations(state);
    for (auto _ : state) game.engine->Frame();
    allocations.Report();
    const platform::WaterBody2D& liquid = *water->zippyWater;
    state.counters["toppings"] = static_cast<double>(gameplay->listTopping.size());
    state.counters["bubbles"] = static_cast<double>(liquid.bubbleParticles->count);
}
BENCHMARK(BM_FullCupLiquidFrame);

}  // namespace
