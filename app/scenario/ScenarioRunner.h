#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/scenario/InvariantChecker.h"
#include "app/scenario/Scenario.h"
#include "app/scenario/TraceWriter.h"
#include "scene/GameContent.h"

namespace headless {
class MemoryPreferenceStore;
struct HeadlessPlatform;
}  // namespace headless

// Builds the real game scene on the headless backend, plays a scenario step by step and writes
// what the game does to the trace. A run either plays every step and succeeds, or stops at the
// first step it cannot play and says which and why.
class ScenarioRunner {
public:
    ScenarioRunner(const GameContent& content, TraceWriter& trace, InvariantChecker::Limits limits = {})
        : content_(content), trace_(trace), limits_(limits) {}

    // Starts `preferences` from a durable store and has every write reach it before the game
    // goes on; false, with `error`, when the store cannot be opened.
    using StoreOpener = std::function<bool(headless::MemoryPreferenceStore& preferences, std::string& error)>;
    // Plays on the durable store `open` opens instead of on preferences in memory alone: the run
    // starts from what the store holds, and a restart closes the store and opens it again. The
    // runner itself knows no store format, so it plays wherever the game does.
    void UseStore(StoreOpener open) { openStore_ = std::move(open); }

    bool Run(const Scenario& scenario, std::string& error);

    // Called after every frame, for a window that shows the run; when it answers false the game
    // quits there, as a player closing it would, and the run ends with what it played so far.
    void SetFrameHook(std::function<bool(platform::Scene&)> hook) { frameHook_ = std::move(hook); }
    // Called with the platform of each scene the run builds, the first and every restart's,
    // before the scene is built: for a window that shows what the services received. The
    // platform lives until the next call or the end of the run.
    void SetPlatformHook(std::function<void(headless::HeadlessPlatform&)> hook) {
        platformHook_ = std::move(hook);
    }

    // Of the last run: the invariant it broke, if it stopped at one, and the lines of the
    // monkey's actions in the order they were played.
    const std::optional<InvariantChecker::Failure>& failure() const { return failure_; }
    const std::vector<std::string>& monkeySteps() const { return monkeySteps_; }
    std::int64_t framesRun() const { return framesRun_; }  // over every restart

private:
    // Checks the ids of the catalogue before anything runs, so a bad file plays nothing.
    bool Validate(const Scenario& scenario, std::string& error) const;

    const GameContent& content_;
    TraceWriter& trace_;
    InvariantChecker::Limits limits_;
    StoreOpener openStore_;
    std::optional<InvariantChecker::Failure> failure_;
    std::vector<std::string> monkeySteps_;
    std::int64_t framesRun_ = 0;
    std::function<bool(platform::Scene&)> frameHook_;
    std::function<void(headless::HeadlessPlatform&)> platformHook_;
};
