// What a record costs the desktop game's main thread when a service stand-in writes it to the
// services' log (one line written to the file, and the checks for its rotation), in a temporary
// folder of its own, never in the player's data folder.
#include <chrono>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "backends/desktop/ServiceLog.h"
#include "bench/BenchFolder.h"

namespace {

void BM_ServiceLogRecord(benchmark::State& state) {
    const BenchFolder folder(state);
    if (!folder.made()) return;
    std::string error;
    std::unique_ptr<desktop::ServiceLog> log = desktop::ServiceLog::Open(
        folder.path(),
        [] { return std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now()); },
        error);
    if (!log) {
        state.SkipWithError(error.c_str());
        return;
    }
    // An end-of-drink event is the largest the game sends: five fields and one per topping.
    services::ServiceFields fields{{"event", "End_Making_Boba"}, {"Mode", "Play"},     {"Type", "0007"},
                                   {"Method", "drink_button"},   {"Complete", "true"}, {"CurrentBG", "1"}};
    for (int k = 1; k <= 41; ++k) fields.emplace_back("Topping_" + std::to_string(k), "0001");
    for (auto _ : state) log->Record("analytics_event", fields);
}
BENCHMARK(BM_ServiceLogRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
