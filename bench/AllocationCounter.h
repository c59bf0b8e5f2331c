#pragma once

#include <cstdint>

#include <benchmark/benchmark.h>

// Counts calls of the global allocation functions (this binary replaces them), so a benchmark
// can report heap allocations per iteration next to its time.
class AllocationCounter {
public:
    static std::uint64_t count();

    // Measures the allocations of the timed loop of `state` from construction to Report().
    explicit AllocationCounter(benchmark::State& state) : state_(state), start_(count()) {}
    void Report() {
        const auto allocations = static_cast<double>(count() - start_);
        state_.counters["allocs_per_iter"] =
            benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& state_;
    std::uint64_t start_;
};
