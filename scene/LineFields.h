#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One line of the game's data files (catalogue, art list): blank-separated words and
// double-quoted names, a line starting with `#` being a comment; and the value forms the files
// share.
class LineFields {
public:
    // Splits `line`; `unterminated()` tells a name whose closing quote is missing.
    explicit LineFields(std::string_view line);

    const std::vector<std::string>& fields() const { return fields_; }
    bool empty() const { return fields_.empty(); }
    bool unterminated() const { return unterminated_; }

    static bool Int(const std::string& text, int& value);
    static bool Float(const std::string& text, float& value);
    // "#RRGGBB" (opaque) or "#RRGGBBAA", as 0xRRGGBBAA.
    static bool Colour(const std::string& text, std::uint32_t& colour);

private:
    std::vector<std::string> fields_;
    bool unterminated_ = false;
};
