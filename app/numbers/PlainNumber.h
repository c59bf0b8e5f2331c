#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// How every number is written on the game's command lines and in its scenario files: plain
// decimal. Digits; then, where a fraction is taken, a point and more digits; a minus sign first
// only where the value may be negative. Nothing else reads as a number: no plus sign, exponent,
// hexadecimal, "inf" or "nan", no point without a digit on each side, no blank. A reader takes
// the whole text and the range the value must fall in, so "1e3", ".5", a count of "-0" or a
// value past the range is refused instead of being read as something nobody meant.
class PlainNumber {
public:
    // A decimal is at most this long: no conversion of one can overflow or underflow, so every
    // build (the desktop's C++ library, the page's) reads each to the same double.
    static constexpr std::size_t kLongest = 64;

    // A whole number from `least` to `most`, written with a minus sign only when `least` is negative.
    static std::optional<std::int64_t> Whole(std::string_view text, std::int64_t least, std::int64_t most);
    // A whole number or one with a fraction, from `least` to `most` (both finite), written with a
    // minus sign only when `least` is negative.
    static std::optional<double> Decimal(std::string_view text, double least, double most);
    // Whether `text` starts as a number does (a digit, or a sign or a point before one): a word
    // that does was meant as a number, and one the rule refuses is a mistyped number, not a name.
    static bool LooksLikeOne(std::string_view text);
};
