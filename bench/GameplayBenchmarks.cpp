// A whole frame of the game while it is busiest: a full cup with 41 toppings tipped with the
// phone, the toppings under physics in the waving tea.
#include <cmath>
#include <cstdlib>
#include <numbers>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "bench/AllocationCounter.h"
#include "bench/BenchGame.h"
#include "gameplay/GameplayManager.h"
#include "gameplay/WaterController.h"
#include "platform/Physics2D.h"
#include "platform/Resources.h"
#include "scene/GameScene.h"

namespace {

// How many toppings lie inside the cup's glass, and how fast those move on average: floating,
// they ride the level of the liquid being drunk.
struct CupCensus {
    int inside = 0;
    float meanSpeed = 0.0f;
};

CupCensus Census(BenchGame& game, const GameplayManager& gameplay) {
    const platform::Transform& cup = game.engine->scene().FindObject("Spaceship")->transform();
    CupCensus census;
    for (const auto& topping : gameplay.listTopping) {
        if (!topping) continue;
        const platform::Vector3 p = cup.InverseTransformPoint(topping->transform().position());
        if (!GameScene::InGlass({p.x, p.y})) continue;
        ++census.inside;
        const auto* body = topping->GetComponent<platform::Rigidbody2D>();
        census.meanSpeed += std::hypot(body->velocity.x, body->velocity.y);
    }
    if (census.inside > 0) census.meanSpeed /= static_cast<float>(census.inside);
    return census;
}

int AwakeBodies(const box2d::Box2DPhysics& physics) {
    int awake = 0;
    for (const b2Body* b = physics.world().GetBodyList(); b != nullptr; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody && b->IsAwake()) ++awake;
    return awake;
}

// A frame of the full cup with the phone held at `tilt`, the level topped up before a drink would
// end, after ten seconds there: the cup must hold its 41 toppings all along.
void HeldCupFrames(benchmark::State& state, platform::Vector3 tilt) {
    BenchGame game;
    GameplayManager* gameplay = GameplayManager::Instance();
    WaterController* water = WaterController::Instance();
    game.FillCup(41);
    game.platform.input.SetAcceleration(tilt);
    auto frame = [&] {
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
    state.counters["awake"] = static_cast<double>(AwakeBodies(game.platform.physics));
}

// Tipped some 40 degrees, short of drinking: the toppings settle and sleep, in the tea and against
// the glass, and the liquid leaves them be.
void BM_FullCupFrame(benchmark::State& state) {
    HeldCupFrames(state, {0.45f, 0.0f, 0.0f});
}
BENCHMARK(BM_FullCupFrame);

// The phone on its side, drinking: the glass lies across the view, the falling level keeps the
// floating toppings moving against its lid and walls, and the sunk ones lie on its low side.
void BM_FullCupFrameOnItsSide(benchmark::State& state) {
    HeldCupFrames(state, {1.0f, 0.0f, 0.0f});
}
BENCHMARK(BM_FullCupFrameOnItsSide);

// The same cup while the phone rocks a few degrees either way about that tilt, once every two
// seconds: the walls keep pushing the pile and the waves never settle, so nothing sleeps.
void BM_FullCupFrameRocking(benchmark::State& state) {
    BenchGame game;
    WaterController* water = WaterController::Instance();
    game.FillCup(41);
    auto frame = [&] {
        const double seconds = game.engine->scene().time().time;
        const float sway = 0.05f * static_cast<float>(std::sin(std::numbers::pi * seconds));
        game.platform.input.SetAcceleration({0.4f + sway, 0.0f, 0.0f});
        platform::WaterBody2D& body = *water->zippyWater;
        if (body.height < 8.0f) body.height = WaterController::MAX_HEIGHT_WATER;
        game.engine->Frame();
    };
    for (int i = 0; i < 60 * 10; ++i) frame();
    AllocationCounter allocations(state);
    for (auto _ : state) frame();
    allocations.Report();
    const CupCensus after = Census(game, *GameplayManager::Instance());
    state.counters["toppings_in_cup"] = after.inside;
    state.counters["mean_speed"] = static_cast<double>(after.meanSpeed);
    state.counters["awake"] = static_cast<double>(AwakeBodies(game.platform.physics));
}
BENCHMARK(BM_FullCupFrameRocking);

}  // namespace
