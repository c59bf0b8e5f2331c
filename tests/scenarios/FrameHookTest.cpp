#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/scenario/ScenarioParser.h"
#include "app/scenario/ScenarioRunner.h"
#include "app/scenario/TraceWriter.h"
#include "tests/scenarios/ScenarioHarness.h"
#include "tests/support/SceneGame.h"

namespace scenariotest {
namespace {

struct StopCase {
    const char* name;
    const char* text;
};

class FrameHookTest : public ::testing::TestWithParam<StopCase> {};

// A window that shows the run sees every frame; closed at the 30th, the game quits there as a
// player's close would, whether the step that was playing runs frames itself or plays more steps
// (the monkey's), and the run ends well with what it played.
TEST_P(FrameHookTest, ClosingTheWindowQuitsTheGameWhereTheRunIs) {
    std::string error;
    const auto scenario = ScenarioParser::Parse(GetParam().text, "hook.txt", error);
    ASSERT_TRUE(scenario) << error;
    std::ostringstream out;
    TraceWriter trace(out, TraceWriter::Format::JsonLines);
    ScenarioRunner runner(SceneGame::Shipped(), trace);
    int frames = 0;
    runner.SetFrameHook([&frames](platform::Scene&) { return ++frames < 30; });
    ASSERT_TRUE(runner.Run(*scenario, error)) << error;
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(runner.framesRun(), 30);
    std::string line;
    std::string last;
    std::istringstream lines(out.str());
    while (std::getline(lines, line))
        if (!line.empty()) last = line;
    EXPECT_EQ(ParseRecord(last).type(), "end");
}

INSTANTIATE_TEST_SUITE_P(Steps, FrameHookTest,
                         ::testing::Values(StopCase{"Seconds", "seconds 5\ntap empty\nseconds 5\n"},
                                           StopCase{"Monkey", "seconds 0.1\nmonkey 20\nseconds 5\n"}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace scenariotest
