#pragma once

#include <charconv>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Device.h"

namespace platform {

// How an asynchronous call of a service package ended.
enum class TaskOutcome { Completed, Faulted, Canceled };

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

// What the client knows of its last fetch.
struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    UtcTime throttledEndTime{};
    UtcTime fetchTime{};
};

// One active remote value, as the service sent it.
struct ConfigValue {
    std::string text;

    // The value as a whole decimal number in the signed 64-bit range, read the same way on every
    // device whatever its locale; none when it is anything else. from_chars reads plain decimal
    // digits with an optional minus sign, never the locale's grouping or a leading plus or blank.
    std::optional<std::int64_t> LongValue() const {
        std::int64_t value = 0;
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, value);
        if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
        return value;
    }
};

// The remote-configuration service. Every completion arrives on the main thread.
class RemoteConfigClient {
public:
    virtual ~RemoteConfigClient() = default;

    virtual void SetDefaultsAsync(const std::map<std::string, std::string>& defaults,
                                  std::function<void(TaskOutcome)> done) = 0;
    // Asks the service unless the cached values are younger than `cacheExpiration`.
    virtual void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(TaskOutcome)> done) = 0;
    virtual void FetchAndActivateAsync(std::function<void(TaskOutcome)> done) = 0;
    virtual void ActivateAsync(std::function<void(TaskOutcome)> done) = 0;
    virtual ConfigInfo Info() const = 0;
    virtual std::map<std::string, ConfigValue, std::less<>> AllValues() const = 0;
};

}  // namespace platform
