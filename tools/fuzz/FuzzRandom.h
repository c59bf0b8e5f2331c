#pragma once

#include <cstddef>
#include <cstdint>

// The fuzzer's own random numbers (SplitMix64): the same seed gives the same inputs on every
// machine and every standard library, which the engine's generator and <random>'s distributions do
// not promise. Not for the game.
class FuzzRandom {
public:
    explicit FuzzRandom(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next();
    // A number from 0 to `count` - 1; `count` must not be 0.
    std::size_t Below(std::size_t count) { return static_cast<std::size_t>(Next() % count); }
    bool OneIn(std::size_t count) { return Below(count) == 0; }

    // One seed from two, so each input can be made again alone from the run's seed and its number.
    static std::uint64_t Mix(std::uint64_t a, std::uint64_t b);

private:
    std::uint64_t state_;
};
