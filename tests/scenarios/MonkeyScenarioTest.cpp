/*
 * Plays random monkey sessions on the shipped scene and checks that they can be repeated. The
 * text-driven tests go through one helper that parses a scenario, runs it and returns copies of
 * the trace, the steps played and any broken invariant. Those steps, written back as scenario
 * lines, must give the same trace. The soak tests instead let MonkeySoak run on its own, then load
 * and replay the reproducer it wrote.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/scenario/InvariantChecker.h"
#include "app/scenario/MonkeySoak.h"
#include "app/scenario/ScenarioParser.h"
#include "app/scenario/ScenarioRunner.h"
#include "app/scenario/TraceWriter.h"
#include "tests/scenarios/ScenarioHarness.h"
#include "tests/support/SceneGame.h"
#include "tests/support/TempFolder.h"

namespace scenariotest {
namespace {

// Holds copies, because the runner and the stream it writes to end with PlayText. `error` carries
// the parser's message as well as the run's.
struct Played {
    bool ok = false;
    std::string error;
    std::string trace;
    std::vector<std::string> monkeySteps;
    std::optional<InvariantChecker::Failure> failure;
};

// A text that does not parse fails the test here but still returns, with `ok` false, so callers
// assert `ok` before they use the rest.
Played PlayText(const std::string& text, InvariantChecker::Limits limits = {}) {
    Played played;
    const std::optional<Scenario> scenario = ScenarioParser::Parse(text, "monkey.txt", played.error);
    EXPECT_TRUE(scenario) << played.error;
    if (!scenario) return played;
    std::ostringstream out;
    TraceWriter writer(out);
    ScenarioRunner runner(SceneGame::Shipped(), writer, limits);
    played.ok = runner.Run(*scenario, played.error);
    played.trace = out.str();
    played.monkeySteps = runner.monkeySteps();
    played.failure = runner.failure();
    return played;
}

// The trace without the record of the step that turned the checks on (`monkey`, or `check
// invariants` in a replay) and without the steps' line numbers, which differ between the file
// the monkey played and the file its steps were written to.
std::string Comparable(const std::string& trace, const std::string& checksOn) {
    std::istringstream lines(trace);
    std::string kept;
    for (std::string record; std::getline(lines, record);) {
        // The pattern has no closing quote, so "monkey" also matches the step "monkey 300" with
        // its argument.
        if (record.find("\"step\":\"" + checksOn) != std::string::npos) continue;
        // Cuts from the key through the comma after it, so `"line":3,"step"` becomes `"step"`.
        // With no comma after it, the count wraps round to a huge one and the rest of the record
        // goes.
        if (const std::size_t at = record.find("\"line\":"); at != std::string::npos)
            record.erase(at, record.find(',', at) + 1 - at);
        kept += record + "\n";
    }
    return kept;
}

// Seed 1 restarts the game three times within the run, so the replay covers restarts too.
TEST(MonkeyTest, ItsRecordedStepsReplayedAsAScenarioGiveTheSameGame) {
    const Played monkey = PlayText("seed 1\nframes 30\nmonkey 300\n");
    ASSERT_TRUE(monkey.ok) << monkey.error;
    ASSERT_FALSE(monkey.monkeySteps.empty());
    // Guards the choice of seed: if its actions came to hold no restart, the comparison below
    // would still pass but no longer cover one.
    EXPECT_NE(std::find(monkey.monkeySteps.begin(), monkey.monkeySteps.end(), "restart"),
              monkey.monkeySteps.end());

    // The same seed and the same 30 frames come first, and the checks go on where the monkey did,
    // so both games reach the first action in the same state.
    std::string replay = "seed 1\nframes 30\ncheck invariants\n";
    for (const std::string& step : monkey.monkeySteps) replay += step + "\n";
    const Played replayed = PlayText(replay);
    ASSERT_TRUE(replayed.ok) << replayed.error;
    EXPECT_EQ(Comparable(monkey.trace, "monkey"), Comparable(replayed.trace, "check invariants"));
}

TEST(MonkeyTest, EachActionIsInTheTraceAsTheStepItStandsFor) {
    const Played monkey = PlayText("seed 4\nmonkey 60\n");
    ASSERT_TRUE(monkey.ok) << monkey.error;
    std::vector<std::string> traced;
    std::istringstream lines(monkey.trace);
    for (std::string line; std::getline(lines, line);) {
        const TraceRecord record = ParseRecord(line);
        // The `monkey 60` step has a record of its own but is not one of the actions, so it is
        // left out before the two lists are compared in order.
        if (record.type() == "step" && record["step"] != "monkey 60") traced.push_back(record["step"]);
    }
    EXPECT_EQ(traced, monkey.monkeySteps);
}

TEST(MonkeyTest, TheSameSeedPlaysTheSameAndAnotherSeedPlaysOtherwise) {
    const Played first = PlayText("seed 9\nmonkey 30\n");
    EXPECT_EQ(first.monkeySteps, PlayText("seed 9\nmonkey 30\n").monkeySteps);
    EXPECT_NE(first.monkeySteps, PlayText("seed 10\nmonkey 30\n").monkeySteps);
}

// A fault planted on purpose, a cup that may hold only 3 toppings: the soak must report it with a
// scenario that breaks the same invariant when replayed, and that plays clean without the plant.
TEST(MonkeySoakTest, APlantedFaultIsReportedWithAScenarioThatReproducesIt) {
    // The fourth topping in the cup is the first to break this limit, hence "got 4" in the message
    // expected below.
    const InvariantChecker::Limits planted{3};
    const TempFolder directory("monkey-soak-planted");
    const MonkeySoak::Outcome outcome =
        MonkeySoak(SceneGame::Shipped(), planted).Run(5, 600.0, directory.path().string());

    ASSERT_TRUE(outcome.failure);
    EXPECT_EQ(outcome.failure->invariant, "toppings");
    EXPECT_NE(
        outcome.error.find("invariant 'toppings' failed at frame " + std::to_string(outcome.failure->frame) +
                           " (seed 5): expected at most 3 toppings in the cup, got 4"),
        std::string::npos)
        << outcome.error;
    ASSERT_FALSE(outcome.reproducer.empty());
    EXPECT_TRUE(std::filesystem::exists(outcome.reproducer));

    std::string error;
    const std::optional<Scenario> reproducer = ScenarioParser::Load(outcome.reproducer, error);
    ASSERT_TRUE(reproducer) << error;
    EXPECT_EQ(reproducer->steps.size(), outcome.reproducerSteps + 1);  // and `check invariants`
    std::ostringstream ignored;
    TraceWriter writer(ignored);
    ScenarioRunner rigged(SceneGame::Shipped(), writer, planted);
    // The reproducer does not carry the limit, so the runner needs it again to fail in the same
    // way.
    EXPECT_FALSE(rigged.Run(*reproducer, error));
    ASSERT_TRUE(rigged.failure());
    EXPECT_EQ(rigged.failure()->invariant, "toppings");
    EXPECT_NE(error.find("invariant 'toppings' failed"), std::string::npos) << error;

    // The control run: with the default limits the same steps must pass, which ties the failure to
    // the planted limit alone.
    ScenarioRunner shipped(SceneGame::Shipped(), writer);
    EXPECT_TRUE(shipped.Run(*reproducer, error)) << error;
}

TEST(MonkeySoakTest, ASeedThatKeepsEveryInvariantWritesNoReproducer) {
    const TempFolder directory("monkey-soak-clean");
    const MonkeySoak::Outcome outcome =
        MonkeySoak(SceneGame::Shipped(), {}).Run(2, 60.0, directory.path().string());
    EXPECT_FALSE(outcome.failure);
    EXPECT_TRUE(outcome.error.empty()) << outcome.error;
    EXPECT_TRUE(outcome.reproducer.empty());
    // 60 seconds at 60 frames each make 3600, so a soak that stopped early without a failure is
    // caught here.
    EXPECT_GE(outcome.frames, 3600);
}

}  // namespace
}  // namespace scenariotest
