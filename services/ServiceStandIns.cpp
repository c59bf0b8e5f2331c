#include "services/ServiceStandIns.h"

namespace services {

ServiceStandIns::ServiceStandIns(const platform::Device& device)
    : analytics(queue),
      remoteConfig(queue, device),
      pushMessaging(queue),
      adNetwork(queue, adScreen),
      appOpenAds(queue, adScreen) {}

}  // namespace services
