// A whole frame of the game while it is busiest: a full cup with 41 toppings being drunk, the
// cup turning with the phone, the drinking sound guarded, the toppings under physics.
#include <cmath>
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "bench/BenchGame.h"
#include "gameplay/GameplayManager.h"
#include "gameplay/WaterController.h"
#include "platform/Physics2D.h"
#include "platform/Resources.h"

namespace {

// How many toppings lie inside the cup's walls, and how fast those move on average: floating,
// they ride the level of the liquid being drunk.
struct CupCensus {
    int inside = 0;
    float meanSpeed = 0.0f;
};

CupCensus Census(BenchGame& game, const GameplayManager& gameplay) {
    constexpr float kHalfHeight = GameScene::kOrthographicSize;
    constexpr float kHalfWidth = kHalfHeight * 1080.0f / 1920.0f;
    const platform::Transform& cup = game.engine->scene().FindObject("Spaceship")->transform();
    CupCensus census;
    for (const auto& topping : gameplay.listTopping) {
        if (!topping) continue;
        const platform::Vector3 p = cup.InverseTransformPoint(topping->transform().position());
        if (std::abs(p.x) >= kHalfWidth || std::abs(p.y) >= kHalfHeight) continue;
        ++census.inside;
        const auto* body = topping->GetComponent<platform::Rigidbody2D>();
        census.meanSpeed += std::hypot(body->velocity.x, body->velocity.y);
    }
    if (census.inside > 0) census.meanSpeed /= static_cast<float>(census.inside);
    return census;
}

void BM_FullCupFrame(benchmark::State& state) {
    BenchGame game;
    GameplayManager* gameplay = GameplayManager::Instance();
    WaterController* water = WaterController::Instance();
    game.FillCup(41);
    game.platform.input.SetAcceleration({1.0f, 0.0f, 0.0f});
    auto frame = [&] {
        // Keep drinking: top the level up before the drink would end.
        platform::WaterBody2D& body = *water->zippyWater;
        if (body.height < 8.0f) body.height = WaterController::MAX_HEIGHT_WATER;
        game.engine->Frame();
    };
    for (int i = 0; i < 60 * 10; ++i) frame();
    const CupCensus before = Census(game, *gameplay);
    if (before.inside != 41) state.SkipWithError("the cup does not hold its 41 toppings");
    AllocationCounter allocations(state);
    for (auto _ : state) frame();
    allocations.Report();
    const CupCensus after = Census(game, *gameplay);
    state.counters["toppings_in_cup"] = after.inside;
    state.counters["mean_speed"] = static_cast<double>(after.meanSpeed);
    state.counters["level"] = static_cast<double>(water->zippyWater->height);
}
BENCHMARK(BM_FullCupFrame);

}  // namespace
