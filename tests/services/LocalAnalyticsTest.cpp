/*
 * Sends events with collection off, on and off again, and compares what the observer hears with
 * what the service stores. The observer is told of everything, including dropped events and the
 * switches themselves, while only the event sent during collection is kept.
 */
#include "services/LocalAnalytics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/MainThreadQueue.h"

namespace servicestest {
namespace {

using Strings = std::vector<std::string>;

// The service keeps nothing while collection is off, but says what it dropped and why.
TEST(LocalAnalyticsTest, EventsSentWhileCollectionIsOffAreDroppedAndReported) {
    services::MainThreadQueue queue;
    services::LocalAnalytics analytics(queue);
    Strings reports;
    analytics.SetObserver([&reports](std::string_view type, const services::ServiceFields& fields) {
        std::string line(type);
        // Fields are joined in the order they arrive, so the expected lines also fix that order:
        // the reason, then the event, then its parameters.
        for (const auto& [name, value] : fields) line += " " + name + "=" + value;
        reports.push_back(line);
    });

    // Nothing has enabled collection yet, so this event also shows that it starts switched off.
    analytics.LogEvent("Lv_Start", {{"Level", std::string("0003")}});
    analytics.SetAnalyticsCollectionEnabled(true);
    analytics.LogEvent("Load_Inter", {{"count", std::int64_t{2}}});
    analytics.SetAnalyticsCollectionEnabled(false);
    analytics.LogEvent("ClickRate", {});

    EXPECT_EQ(reports,
              (Strings{"analytics_event_dropped reason=collection disabled event=Lv_Start Level=0003",
                       "analytics_collection enabled=true", "analytics_event event=Load_Inter count=2",
                       "analytics_collection enabled=false",
                       "analytics_event_dropped reason=collection disabled event=ClickRate"}));
    ASSERT_EQ(analytics.events().size(), 1u);
    EXPECT_EQ(analytics.events()[0].name, "Load_Inter");
}

}  // namespace
}  // namespace servicestest
