#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A number that an option of a command line takes, read by the number rule (PlainNumber) within
// the option's range. Every executable reads its numbers here, so that none takes "1e308" or
// "-5" where another would refuse them. A bad one leaves in `error` the one line the program
// prints before it stops with status 2: what the option takes and what it got.
class NumberOption {
public:
    static std::optional<std::int64_t> Whole(std::string_view option, std::string_view text,
                                             std::int64_t least, std::int64_t most, std::string& error);
    static std::optional<double> Decimal(std::string_view option, std::string_view text, double least,
                                         double most, std::string& error);
};
