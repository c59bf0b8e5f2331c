// What the game pays per call on its hottest paths, and the heap allocations it makes there.
// The goal for each is zero allocations per iteration once warmed up.
#include <chrono>
#include <memory>

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "bench/BenchGame.h"
#include "engine/Engine.h"
#include "foundation/SmartPool.h"
#include "gameplay/WaterController.h"

namespace {

void BM_SingletonInstance(benchmark::State& state) {
    BenchGame game;
    SmartPool::Instance();
    AllocationCounter allocations(state);
    for (auto _ : state) benchmark::DoNotOptimize(SmartPool::Instance());
    allocations.Report();
}
BENCHMARK(BM_SingletonInstance);

// Timed by hand around the spawns and returns alone, with a physics step after every eight as a
// busy frame would have: Box2D keeps every new shape in a list of moved ones until the next step,
// and drops a destroyed one from it by a walk of that list, so a loop that never stepped would time
// a list as long as the number of iterations run. With an empty cup, and with a cup of 41 toppings,
// whose bodies and colliders the world must not search through for each one added or removed.
void BM_PoolSpawnAndReturn(benchmark::State& state) {
    BenchGame game;
    if (state.range(0) > 0) game.FillCup(static_cast<int>(state.range(0)));
    auto topping = game.platform.resources.LoadTemplate("Topping/Topping 3/GameObject");
    SmartPool* pool = SmartPool::Instance();
    pool->Despawn(pool->Spawn(topping, {}, platform::Quaternion::identity()).get());
    AllocationCounter allocations(state);
    int sinceStep = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        platform::Ref<platform::SceneObject> instance = pool->Spawn(topping, {0.5f, 2.0f, 0.0f}, {});
        pool->Despawn(instance.get());
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (++sinceStep == 8) {
            game.platform.physics.Step(1.0f / 60.0f);
            sinceStep = 0;
        }
    }
    allocations.Report();
    state.counters["bodies"] = static_cast<double>(game.platform.physics.bodyCount());
}
BENCHMARK(BM_PoolSpawnAndReturn)->ArgName("toppings")->Arg(0)->Arg(41)->UseManualTime();

// One frame of the engine with the liquid moving: filling (state 0) or being drunk with the cup
// held tilted (state 1), which also restarts the drinking-sound request every frame.
void BM_WaterControllerFrame(benchmark::State& state) {
    BenchGame game;
    WaterController* water = WaterController::Instance();
    const bool drinking = state.range(0) == 1;
    water->FillWater(7);
    auto frame = [&] {
        platform::WaterBody2D& body = *water->zippyWater;
        if (drinking) {
            if (body.height < 8.0f) body.height = 12.5f;
            water->DringWater(body.transform().position().y - 2.0f, 10.0f, false);
        } else if (body.height > 12.0f) {
            body.height = 3.0f;
        }
        game.engine->Frame();
    };
    // Two whole cycles first, so every path of the loop (bubbles shown and hidden) has run once.
    for (int i = 0; i < 2000; ++i) frame();
    AllocationCounter allocations(state);
    for (auto _ : state) frame();
    allocations.Report();
}
BENCHMARK(BM_WaterControllerFrame)->Arg(0)->Arg(1);

}  // namespace
