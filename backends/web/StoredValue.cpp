#include "backends/web/StoredValue.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace web {

namespace {

std::optional<int> Integer(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// strtof, since the browser's C++ library has no from_chars for floats; the game runs in the C
// locale, whose decimal point our writes use.
std::optional<float> Float(std::string_view text) {
    const std::string copy(text);
    char* stop = nullptr;
    const float value = std::strtof(copy.c_str(), &stop);
    if (copy.empty() || stop != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

std::string StoredValue::Encode(const Value& value) {
    if (const int* i = std::get_if<int>(&value)) return "i:" + std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) {
        // Nine significant digits read back as the same float.
        char digits[32];
        std::snprintf(digits, sizeof digits, "%.9g", static_cast<double>(*f));
        return "f:" + std::string(digits);
    }
    return "s:" + std::get<std::string>(value);
}

std::optional<StoredValue::Value> StoredValue::Decode(std::string_view text) {
    if (text.size() < 2 || text[1] != ':') return std::nullopt;
    const std::string_view rest = text.substr(2);
    // Built in place: g++ 12 takes a moved variant holding a string for one read uninitialised.
    std::optional<Value> value;
    switch (text[0]) {
        case 'i':
            if (auto i = Integer(rest)) value.emplace(std::in_place_type<int>, *i);
            break;
        case 'f':
            // Our writes are finite; an infinity or a NaN in a volume would be damage.
            if (auto f = Float(rest)) value.emplace(std::in_place_type<float>, *f);
            break;
        case 's':
            value.emplace(std::in_place_type<std::string>, rest);
            break;
        default:
            break;
    }
    return value;
}

}  // namespace web
