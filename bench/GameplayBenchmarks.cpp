// A whole frame of the game while it is busiest: a full cup with 41 toppings being drunk, the
// cup turning with the phone, the drinking sound guarded, the toppings under physics.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "bench/BenchGame.h"
#include "gameplay/GameplayManager.h"
#include "gameplay/WaterController.h"

namespace {

void BM_FullCupFrame(benchmark::State& state) {
    BenchGame game;
    GameplayManager* gameplay = GameplayManager::Instance();
    WaterController* water = WaterController::Instance();
    game.StartDrinkWithToppings(7);
    game.engine->RunFrames(60 * 15);  // full: the tilt is allowed
    game.platform.input.SetAcceleration({1.0f, 0.0f, 0.0f});
    auto frame = [&] {
        // Keep drinking: top the level up before the drink would end.
        platform::WaterBody2D& body = *water->zippyWater;
        if (body.height < 8.0f) body.height = 12.5f;
        game.engine->Frame();
    };
    for (int i = 0; i < 60 * 10; ++i) frame();
    AllocationCounter allocations(state);
    for (auto _ : state) frame();
    allocations.Report();
    state.counters["toppings"] = static_cast<double>(gameplay->listTopping.size());
}
BENCHMARK(BM_FullCupFrame);

}  // namespace
