#include "app/scenario/TraceRecorder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/scenario/InvariantChecker.h"
#include "app/scenario/TraceWriter.h"
#include "tests/scenarios/ScenarioHarness.h"
#include "tests/support/HeadlessGame.h"

namespace scenariotest {
namespace {

// Only a game that sends before its start-up has switched collection on would leave the first
// record; the trace shows it with the service's reason.
TEST(TraceRecorderTest, AnAnalyticsEventKeepsItsParametersInOrderAndADroppedOneSaysWhy) {
    HeadlessGame game;
    std::ostringstream out;
    TraceWriter writer(out);
    InvariantChecker checks({});
    // The recorder is attached while the scene loads, before the first event is sent, because it
    // can write down just what happens after that.
    game.Load([&](platform::Scene& scene) {
        scene.CreateObject("Trace").AddComponent<TraceRecorder>().AttachBackends(game.platform, writer,
                                                                                 checks);
    });
    platform::AnalyticsClient& analytics = game.platform.services.analytics;

    // Collection is still off here, so this event must come out as dropped. The same call after
    // the switch below is recorded as sent.
    analytics.LogEvent("button_click",
                       {{"screen_name", std::string("Main")}, {"name", std::string("ButtonDIY")}});
    analytics.SetAnalyticsCollectionEnabled(true);
    analytics.LogEvent("Load_Inter", {{"count", std::int64_t{2}}});

    // No frame is run after loading, so frame and time stay 0. The integer 2 is written as the
    // string "2".
    EXPECT_EQ(
        out.str(),
        "{\"frame\":0,\"time\":0,\"type\":\"analytics_event_dropped\",\"reason\":\"collection "
        "disabled\",\"event\":\"button_click\",\"parameters\":[[\"screen_name\",\"Main\"],[\"name\","
        "\"ButtonDIY\"]]}\n"
        "{\"frame\":0,\"time\":0,\"type\":\"analytics_collection\",\"enabled\":\"true\"}\n"
        "{\"frame\":0,\"time\":0,\"type\":\"analytics_event\",\"event\":\"Load_Inter\",\"parameters\":[["
        "\"count\",\"2\"]]}\n");
}

// A topping's body joins the world while the pool makes it, before the pool names it. Its join
// still carries the name its spawn, leave and return records give it, and stands just before its
// spawn in the same frame, whether the pool made it or handed out one it had.
TEST_F(ScenarioTest, AToppingsBodyJoinsUnderTheNameThePoolGivesIt) {
    ASSERT_TRUE(
        Play("start normal 7\ntopping 0\ntopping 3\nseconds 1\nback\nseconds 4\nstart normal 7\n"
             "topping 0\nseconds 1\n"));
    std::vector<std::string> joined;
    for (std::size_t i = 0; i + 1 < records.size(); ++i) {
        const TraceRecord& join = records[i];
        if (join.type() != "body" || join["active"] != "true" || !join["object"].starts_with("Topping"))
            continue;
        joined.push_back(join["object"]);
        const TraceRecord& spawn = records[i + 1];
        EXPECT_EQ(spawn.type(), "spawn");
        EXPECT_EQ(spawn["object"], join["object"]);
        EXPECT_EQ(spawn.frame(), join.frame());
    }
    EXPECT_EQ(joined, (std::vector<std::string>{"Topping 0_00", "Topping 3_00", "Topping 0_00"}));
    for (const TraceRecord& left : Where("body", "active", "false"))
        EXPECT_FALSE(Where("spawn", "object", left["object"]).empty()) << left["object"];
}

}  // namespace
}  // namespace scenariotest
