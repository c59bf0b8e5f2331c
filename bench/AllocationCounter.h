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

    // The allocations of one part of each iteration (a frame's drawing, say), counted apart from
    // the rest of it, which may allocate now and then for reasons of its own.
    class Part {
    public:
        template <class Work>
        void Count(Work&& work) {
            const std::uint64_t before = count();
            work();
            counted_ += count() - before;
        }
        // Forgets what was counted before the timed loop.
        void Restart() { counted_ = 0; }
        void Report(benchmark::State& state, const char* name) const {
            state.counters[name] =
                benchmark::Counter(static_cast<double>(counted_), benchmark::Counter::kAvgIterations);
        }

    private:
        std::uint64_t counted_ = 0;
    };

private:
    benchmark::State& state_;
    std::uint64_t start_;
};
