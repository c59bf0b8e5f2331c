/*
 * Keeps a copy of each event and ad revenue in call order, then reports its main fields as text.
 */
#include "services/LocalAttribution.h"

#include <charconv>

namespace services {

void LocalAttribution::TrackEvent(const platform::AttributionEvent& event) {
    events_.push_back(event);
    Report("attribution_event", {{"token", event.token}});
}

void LocalAttribution::TrackAdRevenue(const platform::AttributionAdRevenue& revenue) {
    revenues_.push_back(revenue);
    char amount[32];
    // Gives the shortest text that reads back as the same number, such as 0.0125, whatever the
    // locale. It writes no terminating null, hence the string built from two pointers; on an error
    // that range is empty.
    auto [end, ec] = std::to_chars(amount, amount + sizeof amount, revenue.revenue);
    Report("ad_revenue", {{"source", revenue.source},
                          {"revenue", std::string(amount, ec == std::errc() ? end : amount)},
                          {"currency", revenue.currency},
                          {"network", revenue.adRevenueNetwork},
                          {"unit", revenue.adRevenueUnit},
                          {"placement", revenue.adRevenuePlacement}});
}

}  // namespace services
