/*
 * Reads an option's number through PlainNumber and, when that refuses it, builds the one-line
 * message naming the option, its range and the text it got. On success `error` is left as it was.
 */
#include "app/numbers/NumberOption.h"

#include <algorithm>
#include <cstdio>

#include "app/numbers/PlainNumber.h"

namespace {

// Kept to one line whatever the argument holds: a control byte shows as '?'.
std::string Refusal(std::string_view option, std::string_view takes, std::string_view text) {
    std::string got(text);
    // The cast matters where char is signed: the bytes of a UTF-8 letter would be negative, count
    // as below 0x20 and turn into '?'.
    std::replace_if(
        got.begin(), got.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, '?');
    return std::string(option) + " takes " + std::string(takes) + ", got '" + got + "'";
}

// The ranges' ends are round numbers, which six significant digits write exactly.
std::string Written(double value) {
    char text[32];
    // %g turns to an exponent from a million up: 86400 gives "86400", but 1000000 gives "1e+06".
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

std::optional<std::int64_t> NumberOption::Whole(std::string_view option, std::string_view text,
                                                std::int64_t least, std::int64_t most, std::string& error) {
    const std::optional<std::int64_t> value = PlainNumber::Whole(text, least, most);
    if (!value)
        error = Refusal(option,
                        "a whole number from " + std::to_string(least) + " to " + std::to_string(most), text);
    return value;
}

std::optional<double> NumberOption::Decimal(std::string_view option, std::string_view text, double least,
                                            double most, std::string& error) {
    const std::optional<double> value = PlainNumber::Decimal(text, least, most);
    if (!value) error = Refusal(option, "a number from " + Written(least) + " to " + Written(most), text);
    return value;
}
