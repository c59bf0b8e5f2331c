#pragma once

#include <string>

namespace platform {

// An event for the attribution service, named by the token the service issued for it.
struct AttributionEvent {
    std::string token;
};

// The revenue of one ad impression.
struct AttributionAdRevenue {
    std::string source;  // the SDK that served the ad
    double revenue = 0.0;
    std::string currency;
    std::string adRevenueNetwork;
    std::string adRevenueUnit;
    std::string adRevenuePlacement;
};

class AttributionClient {
public:
    virtual ~AttributionClient() = default;
    virtual void TrackEvent(const AttributionEvent& event) = 0;
    virtual void TrackAdRevenue(const AttributionAdRevenue& revenue) = 0;
};

}  // namespace platform
