#pragma once

#include <vector>

#include "platform/Attribution.h"
#include "services/ServiceReport.h"

namespace services {

// The attribution service kept on this machine: every tracked event and ad revenue is kept.
class LocalAttribution final : public platform::AttributionClient, public Reporting {
public:
    void TrackEvent(const platform::AttributionEvent& event) override;
    void TrackAdRevenue(const platform::AttributionAdRevenue& revenue) override;

    const std::vector<platform::AttributionEvent>& events() const { return events_; }
    const std::vector<platform::AttributionAdRevenue>& revenues() const { return revenues_; }

private:
    std::vector<platform::AttributionEvent> events_;
    std::vector<platform::AttributionAdRevenue> revenues_;
};

}  // namespace services
