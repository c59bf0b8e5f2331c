// What a write to the desktop game's preference store costs once it is committed (on a warm
// database, in WAL mode), and what a Save, which puts it on the disk, costs beside it. The
// store lives in a temporary folder of its own, never in the player's data folder.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "backends/desktop/SqlitePreferenceStore.h"
#include "bench/AllocationCounter.h"
#include "bench/BenchFolder.h"
#include "foundation/PreferenceKeys.h"

namespace {

class BenchStore {
public:
    explicit BenchStore(benchmark::State& state) : folder_(state) {
        if (!folder_.made()) return;
        std::string error;
        store_ = desktop::SqlitePreferenceStore::Open(folder_ / "preferences.sqlite3", error);
        if (!store_) {
            state.SkipWithError(error.c_str());
            return;
        }
        // The keys the game keeps, written many times over: the database and its log are warm.
        for (int i = 0; i < 2000; ++i) store_->SetInt(keys::LEVEL_START, i);
        store_->Save();
    }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;

    desktop::SqlitePreferenceStore* store() { return store_.get(); }

private:
    // Declared before the store, which is closed before its folder goes.
    BenchFolder folder_;
    std::unique_ptr<desktop::SqlitePreferenceStore> store_;
};

void BM_SqliteSetIntCommitted(benchmark::State& state) {
    BenchStore bench(state);
    desktop::SqlitePreferenceStore* store = bench.store();
    if (store == nullptr) return;
    int value = 0;
    AllocationCounter allocations(state);
    for (auto _ : state) store->SetInt(keys::LEVEL_START, ++value);
    allocations.Report();
}
BENCHMARK(BM_SqliteSetIntCommitted);

// A flushed write as the audio manager makes it: the value, then Save.
void BM_SqliteSetFloatAndSave(benchmark::State& state) {
    BenchStore bench(state);
    desktop::SqlitePreferenceStore* store = bench.store();
    if (store == nullptr) return;
    float value = 0.0f;
    AllocationCounter allocations(state);
    for (auto _ : state) {
        value = 1.0f - value;
        store->SetFloat(keys::MUSIC, value);
        store->Save();
    }
    allocations.Report();
}
BENCHMARK(BM_SqliteSetFloatAndSave)->Unit(benchmark::kMicrosecond);

// Every property read of the game's player data goes to the store.
void BM_SqliteGetInt(benchmark::State& state) {
    BenchStore bench(state);
    desktop::SqlitePreferenceStore* store = bench.store();
    if (store == nullptr) return;
    AllocationCounter allocations(state);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt(keys::LEVEL_START, 0));
    allocations.Report();
}
BENCHMARK(BM_SqliteGetInt);

}  // namespace
