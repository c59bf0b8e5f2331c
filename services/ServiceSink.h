#pragma once

#include <string_view>

#include "services/ServiceReport.h"

namespace services {

// Where the stand-ins also send every record they report, for a person to read after the
// session: the desktop game keeps them in a log file. The headless runs set none, so what they
// print depends on nothing outside the run.
class ServiceSink {
public:
    virtual ~ServiceSink() = default;
    virtual void Record(std::string_view type, const ServiceFields& fields) = 0;
};

}  // namespace services
