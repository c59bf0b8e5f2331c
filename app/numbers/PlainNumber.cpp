/*
 * Reads plain decimal numbers strictly. The text's shape is checked first, digits with an optional
 * minus and, for Decimal, one point; only then does from_chars convert it, and the range is
 * checked last. Every refusal is an empty optional, with no reason given.
 */
#include "app/numbers/PlainNumber.h"

#include <algorithm>
#include <charconv>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool Digits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

// The text without its minus sign; none when it has one and `signedRange` is false.
std::optional<std::string_view> Magnitude(std::string_view text, bool signedRange) {
    if (text.empty() || text.front() != '-') return text;
    if (!signedRange) return std::nullopt;
    return text.substr(1);
}

template <class T>
std::optional<T> Convert(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars stops quietly at the first character it cannot use, so the end is compared too.
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::int64_t> PlainNumber::Whole(std::string_view text, std::int64_t least, std::int64_t most) {
    // A range from zero up refuses the sign itself, so "-0" fails there although its value would
    // fit.
    const std::optional<std::string_view> magnitude = Magnitude(text, least < 0);
    if (!magnitude || !Digits(*magnitude)) return std::nullopt;
    // Converts the text with its sign, since the lowest int64 has no positive counterpart.
    const std::optional<std::int64_t> value = Convert<std::int64_t>(text);
    if (!value || *value < least || *value > most) return std::nullopt;
    return value;
}

std::optional<double> PlainNumber::Decimal(std::string_view text, double least, double most) {
    const std::optional<std::string_view> magnitude = Magnitude(text, least < 0.0);
    if (!magnitude || text.size() > kLongest) return std::nullopt;
    const std::size_t point = magnitude->find('.');
    // Without a point, npos makes this the whole magnitude. Digits are needed on both sides of a
    // point, so ".5" and "5." are refused, as is "1e3", which from_chars would take.
    if (!Digits(magnitude->substr(0, point))) return std::nullopt;
    if (point != std::string_view::npos && !Digits(magnitude->substr(point + 1))) return std::nullopt;
    const std::optional<double> value = Convert<double>(text);
    if (!value || !(*value >= least && *value <= most)) return std::nullopt;
    return value;
}

// Looks only at the start, so it also accepts what the readers refuse, such as "+5", "-.5" or
// "3x".
bool PlainNumber::LooksLikeOne(std::string_view text) {
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    if (!text.empty() && text.front() == '.') text.remove_prefix(1);
    return !text.empty() && IsDigit(text.front());
}
