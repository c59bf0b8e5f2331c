#pragma once

#include <string>
#include <string_view>

#include "platform/Device.h"
#include "services/ServiceReport.h"

namespace services {

// One record of the services' log as a person reads it and jq searches it: a JSON object on one
// line, ending in a newline,
//   {"time":"2026-05-01T09:30:00.250Z","type":"analytics_event","fields":{"event":"Lv_Start",...}}
// The desktop keeps these lines in a file, a web page in its storage.
class ServiceLogLine {
public:
    static std::string Format(platform::UtcTime time, std::string_view type, const ServiceFields& fields);
};

}  // namespace services
