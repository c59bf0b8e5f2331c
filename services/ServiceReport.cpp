/*
 * Passes each record on within the call, first to the observer, then to the sink, skipping
 * whichever is unset.
 */
#include "services/ServiceReport.h"

#include "services/ServiceSink.h"

namespace services {

void Reporting::Report(std::string_view type, const ServiceFields& fields) const {
    if (observer_) observer_(type, fields);
    if (sink_ != nullptr) sink_->Record(type, fields);
}

}  // namespace services
