#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/scenario/InvariantChecker.h"
#include "scene/GameContent.h"

// One seed of a soak: a monkey plays for a while from the seed, checking the invariants; when it
// breaks one, its recorded steps are cut down to a short scenario that still breaks the same
// invariant, and that scenario is written to a file for whoever fixes the fault.
class MonkeySoak {
public:
    struct Outcome {
        std::int64_t frames = 0;  // frames the monkey's run played
        std::optional<InvariantChecker::Failure> failure;
        std::string error;       // the runner's message when the run stopped
        std::string reproducer;  // the file written, when a failure was cut down to one
        std::size_t reproducerSteps = 0;
    };

    MonkeySoak(const GameContent& content, InvariantChecker::Limits limits)
        : content_(content), limits_(limits) {}

    // Plays `seconds` of monkey from `seed`; a reproducer goes into `directory`.
    Outcome Run(std::uint64_t seed, double seconds, const std::string& directory) const;

    // The scenario text that replays `steps` from `seed` with the invariants checked.
    static std::string ScenarioText(std::uint64_t seed, const std::vector<std::string>& steps,
                                    const std::string& comment);

private:
    // Whether `steps` from `seed` break `invariant` when replayed.
    bool Breaks(std::uint64_t seed, const std::vector<std::string>& steps,
                const std::string& invariant) const;
    // The shortest prefix of `steps` that breaks `invariant`, then without the stretches it can
    // do without, within a bounded number of replays.
    std::vector<std::string> Shrink(std::uint64_t seed, std::vector<std::string> steps,
                                    const std::string& invariant) const;

    const GameContent& content_;
    InvariantChecker::Limits limits_;
};
