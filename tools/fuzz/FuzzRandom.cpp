/*
 * Steps a 64-bit counter and scrambles it into each output, and folds two seeds into one the same
 * way.
 */
#include "tools/fuzz/FuzzRandom.h"

std::uint64_t FuzzRandom::Next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30u)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27u)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31u);
}

std::uint64_t FuzzRandom::Mix(std::uint64_t a, std::uint64_t b) {
    FuzzRandom random(a ^ (b * 0xd6e8feb86659fd93u));
    random.Next();
    return random.Next();
}
