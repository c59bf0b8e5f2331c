#pragma once

#include <string>
#include <vector>

#include "tools/fuzz/FuzzRandom.h"

// Turns a shipped file into a damaged one, the way files get damaged or mistyped: bytes flipped,
// inserted or deleted, lines cut, doubled or swapped, numbers no reader should take, fields dropped
// or doubled, enormous lines, binary garbage, other line ends, no final newline, nothing at all.
class Mutator {
public:
    // `splices`: lines of every corpus file, dropped into others so that each reader also sees
    // the forms of the other files.
    explicit Mutator(std::vector<std::string> splices) : splices_(std::move(splices)) {}

    // `text` after one to four mutations, each picked by `random`.
    std::string Mutate(std::string text, FuzzRandom& random) const;

private:
    void MutateOnce(std::string& text, FuzzRandom& random) const;

    std::vector<std::string> splices_;
};
