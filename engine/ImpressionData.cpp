/*
 * Formats an ad impression as one line of labelled text, ending in its revenue or "none".
 */
#include <charconv>

#include "platform/AdMediation.h"

namespace platform {

std::string ImpressionData::ToString() const {
    std::string text = "adNetwork: " + adNetwork + ", adUnit: " + adUnit + ", placement: " + placement +
                       ", instanceName: " + instanceName + ", revenue: ";
    if (!revenue) return text + "none";
    char number[32];
    // to_chars ignores the locale and writes no terminator, so `end` bounds the digits.
    auto [end, ec] = std::to_chars(number, number + sizeof number, *revenue);
    return text.append(number, ec == std::errc() ? end : number);
}

}  // namespace platform
