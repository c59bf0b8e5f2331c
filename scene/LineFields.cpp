/*
 * Splits a line into fields in one pass from left to right, cutting each piece off the front of
 * the view, and converts single fields to numbers and colours. The converters accept a field only
 * when the whole of it is used up.
 */
#include "scene/LineFields.h"

#include <charconv>

LineFields::LineFields(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    while (true) {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        // A line whose first word starts with '#' is a comment; later words may be colours.
        if (line.empty() || (fields_.empty() && line.front() == '#')) return;
        if (line.front() == '"') {
            const auto close = line.find('"', 1);
            if (close == std::string_view::npos) {
                unterminated_ = true;
                return;
            }
            // An empty pair of quotes still gives a field, an empty one, and the next field may
            // follow the closing quote without a blank.
            fields_.emplace_back(line.substr(1, close - 1));
            line.remove_prefix(close + 1);
            continue;
        }
        const auto end = line.find_first_of(" \t");
        fields_.emplace_back(line.substr(0, end));
        line.remove_prefix(end == std::string_view::npos ? line.size() : end);
    }
}

bool LineFields::Int(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    // from_chars stops at the first character it cannot use, so "12x" leaves ptr short of the end:
    // the result is false although value already holds 12.
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

bool LineFields::Float(const std::string& text, float& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

bool LineFields::Colour(const std::string& text, std::uint32_t& colour) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data() + 1, end, value, 16);
    if (ec != std::errc() || ptr != end) return false;
    // "#FF8000" is read as 0xFF8000 and shifted to make room for full alpha, giving 0xFF8000FF.
    colour = text.size() == 7 ? (value << 8u) | 0xffu : value;
    return true;
}
