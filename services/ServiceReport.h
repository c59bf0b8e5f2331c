#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace services {

// What a service stand-in tells a watcher (a trace, a test) about each call it took and each
// result it delivered: a record type and its fields, in order.
using ServiceFields = std::vector<std::pair<std::string, std::string>>;
using ServiceObserver = std::function<void(std::string_view type, const ServiceFields& fields)>;

class ServiceSink;

// The observer slot every stand-in carries, and the sink beside it: a trace watches a run, while
// a sink keeps a record of a whole session.
class Reporting {
public:
    void SetObserver(ServiceObserver observer) { observer_ = std::move(observer); }
    // The sink must outlive the stand-in, or be replaced by null first.
    void SetSink(ServiceSink* sink) { sink_ = sink; }

protected:
    void Report(std::string_view type, const ServiceFields& fields = {}) const;

private:
    ServiceObserver observer_;
    ServiceSink* sink_ = nullptr;
};

}  // namespace services
