/*
 * Sends analytics events through a headless game with a recorder in its scene and compares the
 * JSON lines it writes with the exact text expected.
 */
#include "app/scenario/TraceRecorder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/scenario/InvariantChecker.h"
#include "app/scenario/TraceWriter.h"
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

}  // namespace
}  // namespace scenariotest
