// What a frame of the physics world costs as it fills: a walled box of resting circles and boxes,
// stepped one 1/60 s frame, with 200 and 1,000 bodies, asleep as a settled pile is, and the same
// pile kept awake (as a liquid keeps the toppings in a drink), so that every contact is solved.
#include <cmath>
#include <cstdint>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "backends/headless/HeadlessPlatform.h"
#include "bench/AllocationCounter.h"
#include "engine/BoxCollider2DImpl.h"
#include "engine/CircleCollider2DImpl.h"
#include "engine/Engine.h"
#include "engine/Rigidbody2DImpl.h"
#include "platform/host/Scene.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A box 20 units wide, wide enough for 1,000 bodies of 0.3 in some fifteen layers.
void BuildWalls(platform::Scene& s) {
    const auto wall = [&](const char* name, platform::Vector3 centre, platform::Vector2 size) {
        platform::SceneObject& object = s.CreateObject(name);
        object.transform().SetLocalPosition(centre);
        object.AddComponent<engine::BoxCollider2DImpl>().size = size;
    };
    wall("Floor", {0.0f, -1.0f, 0.0f}, {22.0f, 2.0f});
    wall("LeftWall", {-11.0f, 10.0f, 0.0f}, {2.0f, 24.0f});
    wall("RightWall", {11.0f, 10.0f, 0.0f}, {2.0f, 24.0f});
}

// Toppings' sizes and materials: every third a box, the others circles, dropped on a grid.
void BuildBodies(platform::Scene& s, std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) {
        platform::SceneObject& object = s.CreateObject("Body");
        const auto column = static_cast<float>(i % 50);
        const auto row = static_cast<float>(i / 50);
        object.transform().SetLocalPosition({-9.8f + 0.4f * column, 1.0f + 0.45f * row, 0.0f});
        auto& body = object.AddComponent<engine::Rigidbody2DImpl>();
        body.useAutoMass = true;
        body.angularDrag = 1.0f;
        const float size = 0.22f + 0.02f * static_cast<float>(i % 9);
        if (i % 3 == 0) {
            object.AddComponent<engine::BoxCollider2DImpl>().size = {size, size};
        } else {
            object.AddComponent<engine::CircleCollider2DImpl>().radius = 0.5f * size;
        }
    }
}

std::int64_t AwakeBodies(const box2d::Box2DPhysics& physics) {
    std::int64_t awake = 0;
    for (const b2Body* b = physics.world().GetBodyList(); b != nullptr; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody && b->IsAwake()) ++awake;
    return awake;
}

void BM_PhysicsStepSettledWorld(benchmark::State& state) {
    const std::int64_t count = state.range(0);
    const bool keptAwake = state.range(1) == 1;
    headless::HeadlessPlatform platform;
    engine::Engine engine(platform.backends());
    engine.Load([&](platform::Scene& s) {
        BuildWalls(s);
        BuildBodies(s, count);
    });
    box2d::Box2DPhysics& physics = platform.physics;
    // A pile is one island and sleeps only once every body in it rests.
    int settling = 0;
    for (; settling < 120 * 60 && AwakeBodies(physics) > 0; ++settling) physics.Step(kFrame);
    state.counters["settle_s"] = static_cast<double>(settling) / 60.0;
    const platform::Vector2 gravity = physics.gravity();
    AllocationCounter allocations(state);
    for (auto _ : state) {
        // Setting gravity wakes every body.
        if (keptAwake) physics.SetGravity(gravity);
        physics.Step(kFrame);
    }
    allocations.Report();
    state.counters["bodies"] = static_cast<double>(physics.bodyCount());
    state.counters["awake"] = static_cast<double>(AwakeBodies(physics));
    state.counters["per_body"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PhysicsStepSettledWorld)
    ->ArgNames({"bodies", "awake"})
    ->Args({200, 0})
    ->Args({200, 1})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
