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

// The observer slot every stand-in carries.
class Reporting {
public:
    void SetObserver(ServiceObserver observer) { observer_ = std::move(observer); }

protected:
    void Report(std::string_view type, const ServiceFields& fields = {}) const {
        if (observer_) observer_(type, fields);
    }

private:
    ServiceObserver observer_;
};

}  // namespace services
