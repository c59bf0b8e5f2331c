#include <charconv>

#include "platform/RemoteConfig.h"

namespace platform {

std::optional<std::int64_t> ConfigValue::LongValue() const {
    // from_chars reads plain decimal digits with an optional minus sign, never the locale's
    // grouping or a leading plus or blank: the same text means the same number everywhere.
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace platform
