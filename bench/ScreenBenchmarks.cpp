// A frame of the gameplay screen as a player uses it: both lists open, a finger dragging the
// topping list up and down while the tea pours, the screens' event system and layout at work.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/AllocationCounter.h"
#include "bench/BenchGame.h"

namespace {

void BM_GameplayScreenFrame(benchmark::State& state) {
    BenchGame game;
    game.engine->RunFrames(60 * 10);  // loading, the app-open ad, the menu
    game.Tap("ButtonPlay");
    game.Tap("ButtonDrink");
    game.Tap("ButtonSelectTopping");
    game.Tap("ButtonSelectBG");
    game.engine->RunFrames(60);
    // The topping list hangs at the right edge: x = 540 + 4.5 units of 96 pixels.
    constexpr float kListX = 540.0f + 4.5f * 96.0f;
    game.platform.input.PointerDown({kListX, 1200.0f});
    game.engine->Frame();
    int n = 0;
    auto frame = [&] {
        BenchGame::KeepControlsShown();
        const float y = 1200.0f + 150.0f * std::sin(static_cast<float>(n++) * 0.05f);
        game.platform.input.PointerMove({kListX, y});
        game.engine->Frame();
    };
    for (int i = 0; i < 60 * 2; ++i) frame();
    AllocationCounter allocations(state);
    for (auto _ : state) frame();
    allocations.Report();
}
BENCHMARK(BM_GameplayScreenFrame);

}  // namespace
