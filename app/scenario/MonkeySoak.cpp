/*
 * Plays one seed of random input and, when an invariant breaks, turns the recorded steps into a
 * short scenario file. Run has a runner do the whole play, then Shrink cuts the record down by
 * trying shorter ones through Breaks, which builds the text, parses it and runs it afresh. Replays
 * and the written file get their text from the same ScenarioText, so what is saved is what was
 * tested.
 */
#include "app/scenario/MonkeySoak.h"

#include <filesystem>
#include <fstream>
#include <ostream>

#include "app/scenario/ScenarioParser.h"
#include "app/scenario/ScenarioRunner.h"
#include "app/scenario/TraceWriter.h"

namespace {

// A soak keeps no trace: a stream without a buffer takes every write and keeps nothing.
struct Discarded {
    // Declared before the writer, which is built from it; members are initialised in that order.
    std::ostream stream{nullptr};
    TraceWriter writer{stream};
};

// Replays needed to drop stretches of steps: enough to take most of what does not matter out of
// a long run, few enough that a failing seed costs at most seconds more.
constexpr int kShrinkReplays = 200;

}  // namespace

std::string MonkeySoak::ScenarioText(std::uint64_t seed, const std::vector<std::string>& steps,
                                     const std::string& comment) {
    std::string text = comment.empty() ? std::string() : "# " + comment + "\n";
    // The check stands before the steps, so it covers their frames from the first.
    text += "seed " + std::to_string(seed) + "\ncheck invariants\n";
    for (const std::string& step : steps) text += step + "\n";
    return text;
}

bool MonkeySoak::Breaks(std::uint64_t seed, const std::vector<std::string>& steps,
                        const std::string& invariant) const {
    std::string error;
    const std::optional<Scenario> scenario =
        ScenarioParser::Parse(ScenarioText(seed, steps, {}), "shrink", error);
    if (!scenario) return false;
    Discarded trace;
    ScenarioRunner runner(content_, trace.writer, limits_);
    runner.Run(*scenario, error);
    // Breaking another invariant counts as a no, or the cutting could drift to a different fault.
    return runner.failure() && runner.failure()->invariant == invariant;
}

std::vector<std::string> MonkeySoak::Shrink(std::uint64_t seed, std::vector<std::string> steps,
                                            const std::string& invariant) const {
    // The whole record breaks it; the empty one does not.
    std::size_t passes = 0;
    std::size_t breaks = steps.size();
    while (breaks - passes > 1) {
        // With 10 steps this tries the first 5; if they break it, 2 next, otherwise 7. These
        // replays do not count towards kShrinkReplays.
        const std::size_t mid = passes + (breaks - passes) / 2;
        if (Breaks(seed, {steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(mid)}, invariant))
            breaks = mid;
        else
            passes = mid;
    }
    steps.resize(breaks);
    int replays = 0;
    // 12 steps are tried in stretches of 6, then 3, then 1. After a removal `at` stays, since the
    // later steps have slid into its place.
    for (std::size_t chunk = steps.size() / 2; chunk > 0 && replays < kShrinkReplays; chunk /= 2) {
        for (std::size_t at = 0; at + chunk <= steps.size() && replays < kShrinkReplays;) {
            std::vector<std::string> fewer = steps;
            fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(at),
                        fewer.begin() + static_cast<std::ptrdiff_t>(at + chunk));
            ++replays;
            if (Breaks(seed, fewer, invariant))
                steps = std::move(fewer);
            else
                at += chunk;
        }
    }
    return steps;
}

MonkeySoak::Outcome MonkeySoak::Run(std::uint64_t seed, double seconds, const std::string& directory) const {
    Outcome outcome;
    const std::string text = "seed " + std::to_string(seed) + "\nmonkey " + std::to_string(seconds) + "\n";
    std::optional<Scenario> scenario = ScenarioParser::Parse(text, "monkey", outcome.error);
    if (!scenario) return outcome;
    Discarded trace;
    ScenarioRunner runner(content_, trace.writer, limits_);
    // A run that returns true clears the message; otherwise it stays for the caller.
    if (runner.Run(*scenario, outcome.error)) outcome.error.clear();
    outcome.frames = runner.framesRun();
    outcome.failure = runner.failure();
    if (!outcome.failure) return outcome;

    const std::vector<std::string> steps = Shrink(seed, runner.monkeySteps(), outcome.failure->invariant);
    std::filesystem::create_directories(directory);
    outcome.reproducer =
        (std::filesystem::path(directory) / ("seed-" + std::to_string(seed) + ".txt")).string();
    outcome.reproducerSteps = steps.size();
    std::ofstream file(outcome.reproducer, std::ios::trunc);
    file << ScenarioText(seed, steps,
                         "The monkey broke invariant '" + outcome.failure->invariant + "' from seed " +
                             std::to_string(seed) + ": " + outcome.failure->detail);
    // A file that could not be opened leaves the path empty, while the step count stays.
    if (!file) outcome.reproducer.clear();
    return outcome;
}
