#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "platform/Device.h"
#include "services/ServiceSink.h"

namespace web {

// The log of everything the service stand-ins took and delivered, in a web page: each record a
// line (services::ServiceLogLine) printed on the browser's console and appended to the page's
// storage under "bubbletea-log:services.jsonl", before Record returns. When that would grow past
// the rotation size it becomes "bubbletea-log:services.1.jsonl", replacing the one before, and a
// new log starts. The preferences' items ("bubbletea:...") never mix with these.
class BrowserServiceLog final : public services::ServiceSink {
public:
    static constexpr std::string_view kItem = "bubbletea-log:services.jsonl";
    static constexpr std::string_view kPreviousItem = "bubbletea-log:services.1.jsonl";
    // A page's storage holds a few megabytes in all; the log leaves most of it to the game.
    static constexpr std::size_t kRotationBytes = 256u << 10;

    using Clock = std::function<platform::UtcTime()>;

    explicit BrowserServiceLog(Clock clock) : clock_(std::move(clock)) {}

    void Record(std::string_view type, const services::ServiceFields& fields) override;

private:
    Clock clock_;
    bool complained_ = false;
};

}  // namespace web
