// What the engine itself costs per component and per object: the per-frame walk over the
// components, the destruction of many objects (a scene's teardown, a frame's batch), and the
// physics step reading world transforms through parents. Each has its baseline in this binary,
// run over the same objects: a plain loop of virtual calls, or bodies without parents.
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "backends/headless/HeadlessPlatform.h"
#include "bench/AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/Rigidbody2DImpl.h"
#include "platform/Physics2D.h"
#include "platform/host/Quaternion.h"
#include "platform/host/Scene.h"

// Outside the anonymous namespace on purpose: a class the compiler can see has no subclass
// would have its virtual calls turned into direct ones, and the baseline would not be one.
namespace enginebench {

// A component whose frame is one counter step, so that the engine around it is what is timed.
class Ticker : public platform::Component {
public:
    // The baselines' entry: the same body as Update, reached through a virtual call. Never
    // inlined: the compiler would otherwise test the type and inline the body, which the engine,
    // calling components it cannot know, never can, and the baseline would not be a call.
    [[gnu::noinline]] virtual void Tick() { ++ticks; }
    std::uint64_t ticks = 0;

protected:
    void Update() override { ++ticks; }
};

}  // namespace enginebench

namespace {

using enginebench::Ticker;

// `count` root objects with one Ticker each, created by one load and started by one frame.
struct TickerScene {
    headless::HeadlessPlatform platform;
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>(platform.backends());
    std::vector<Ticker*> tickers;

    explicit TickerScene(std::int64_t count) {
        tickers.reserve(static_cast<std::size_t>(count));
        engine->Load([&](platform::Scene& s) {
            for (std::int64_t i = 0; i < count; ++i)
                tickers.push_back(&s.CreateObject("Ticker").AddComponent<Ticker>());
        });
        engine->Frame();
    }
};

// Time per component or object, next to the whole iteration's time.
void ReportPer(benchmark::State& state, const char* name, std::int64_t count) {
    state.counters[name] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Allocations of the timed parts only, for benchmarks that build their scene between pauses.
void ReportAllocations(benchmark::State& state, std::uint64_t allocations) {
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// ---------------------------------------------------------------------------------------------
// The per-frame walk: one engine frame over `count` components, against the plain loop.

void BM_ComponentUpdateFrame(benchmark::State& state) {
    TickerScene scene(state.range(0));
    scene.engine->Frame();
    AllocationCounter allocations(state);
    for (auto _ : state) scene.engine->Frame();
    allocations.Report();
    ReportPer(state, "per_component", state.range(0));
}
BENCHMARK(BM_ComponentUpdateFrame)->Arg(1000)->Arg(10000);

void BM_ComponentUpdateBaseline(benchmark::State& state) {
    TickerScene scene(state.range(0));
    AllocationCounter allocations(state);
    for (auto _ : state) {
        for (Ticker* t : scene.tickers) t->Tick();
        benchmark::ClobberMemory();
    }
    allocations.Report();
    ReportPer(state, "per_component", state.range(0));
}
BENCHMARK(BM_ComponentUpdateBaseline)->Arg(1000)->Arg(10000);

// ---------------------------------------------------------------------------------------------
// Destruction: each object hears OnDisable and OnDestroy, its memory is released. The baseline
// makes the same two virtual calls per object over the same objects.

// The scene's teardown, as quitting or closing the game does it.
void BM_TeardownObjects(benchmark::State& state) {
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<TickerScene>(state.range(0));
        const std::uint64_t before = AllocationCounter::count();
        state.ResumeTiming();
        scene->engine.reset();
        state.PauseTiming();
        allocations += AllocationCounter::count() - before;
        scene.reset();
        state.ResumeTiming();
    }
    ReportAllocations(state, allocations);
    ReportPer(state, "per_object", state.range(0));
}
BENCHMARK(BM_TeardownObjects)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Asks for every other object's destruction in its Update; the end of the frame destroys them.
class Destroyer final : public platform::Component {
public:
    std::vector<Ticker*>* victims = nullptr;

protected:
    void Update() override {
        if (victims == nullptr) return;
        for (Ticker* t : *victims) scene().Destroy(t->gameObject());
        victims = nullptr;
    }
};

// One frame in which every object of the scene is destroyed.
void BM_DestroyBatchInOneFrame(benchmark::State& state) {
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<TickerScene>(state.range(0));
        Destroyer& destroyer = scene->engine->scene().CreateObject("Destroyer").AddComponent<Destroyer>();
        scene->engine->Frame();
        destroyer.victims = &scene->tickers;
        const std::uint64_t before = AllocationCounter::count();
        state.ResumeTiming();
        scene->engine->Frame();
        state.PauseTiming();
        allocations += AllocationCounter::count() - before;
        if (scene->engine->scene().objectCount() != 1) state.SkipWithError("the batch was not destroyed");
        scene.reset();
        state.ResumeTiming();
    }
    ReportAllocations(state, allocations);
    ReportPer(state, "per_object", state.range(0));
}
BENCHMARK(BM_DestroyBatchInOneFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DestroyBaseline(benchmark::State& state) {
    TickerScene scene(state.range(0));
    AllocationCounter allocations(state);
    for (auto _ : state) {
        for (Ticker* t : scene.tickers) {
            t->Tick();
            t->Tick();
        }
        benchmark::ClobberMemory();
    }
    allocations.Report();
    ReportPer(state, "per_object", state.range(0));
}
BENCHMARK(BM_DestroyBaseline)->Arg(1000)->Arg(10000)->Arg(100000);

// ---------------------------------------------------------------------------------------------
// The physics step over 41 turning bodies, as many as a full cup's toppings: two parents deep
// as the toppings hang (a turned cup, its topping holder), against the same bodies as roots.

void PhysicsStep(benchmark::State& state, bool nested) {
    headless::HeadlessPlatform platform;
    engine::Engine engine(platform.backends());
    engine.Load([&](platform::Scene& s) {
        platform::Transform& cup = s.CreateObject("Cup").transform();
        cup.SetLocalPosition({0.5f, -3.0f, 0.0f});
        cup.SetLocalRotation(platform::Quaternion::AboutViewAxis(20.0f));
        platform::Transform& holder = s.CreateObject("Toppings", &cup).transform();
        holder.SetLocalPosition({0.0f, 1.0f, 0.0f});
        holder.SetLocalScale({0.9f, 0.9f, 1.0f});
        for (int i = 0; i < 41; ++i) {
            platform::SceneObject& topping = s.CreateObject("Topping", nested ? &holder : nullptr);
            topping.transform().SetLocalPosition({0.1f * static_cast<float>(i), 2.0f, 0.0f});
            auto& body = topping.AddComponent<engine::Rigidbody2DImpl>();
            body.linearDrag = 0.5f;
            body.angularVelocity = 30.0f;
        }
    });
    engine.Frame();
    AllocationCounter allocations(state);
    for (auto _ : state) platform.physics.Step(1.0f / 60.0f);
    allocations.Report();
    ReportPer(state, "per_body", 41);
}

void BM_PhysicsStepNestedBodies(benchmark::State& state) {
    PhysicsStep(state, true);
}
BENCHMARK(BM_PhysicsStepNestedBodies);

void BM_PhysicsStepRootBodiesBaseline(benchmark::State& state) {
    PhysicsStep(state, false);
}
BENCHMARK(BM_PhysicsStepRootBodiesBaseline);

}  // namespace
