/*
 * Builds the record by appending to one string: the punctuation is written here, while names and
 * values go through JsonText::AppendString. Fields keep their order, and a repeated name is
 * written again, not merged.
 */
#include "services/ServiceLogLine.h"

#include <chrono>
#include <cstdio>

#include "services/JsonText.h"

namespace services {

namespace {

// ISO 8601 in UTC, to the millisecond: what log readers and jq sort and compare as text.
std::string TimeText(platform::UtcTime t) {
    using namespace std::chrono;
    // Rounding down, where a plain cast would round towards zero, keeps the time of day from going
    // negative for dates before 1970.
    const auto day = floor<days>(t);
    const year_month_day date{day};
    const hh_mm_ss time{t - day};
    char text[40];
    // Zero padding makes text order follow time order: 9:05:03 and 7 ms prints as 09:05:03.007.
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()), static_cast<int>(time.subseconds().count()));
    return text;
}

}  // namespace

std::string ServiceLogLine::Format(platform::UtcTime time, std::string_view type,
                                   const ServiceFields& fields) {
    std::string line = "{\"time\":";
    JsonText::AppendString(line, TimeText(time));
    line += ",\"type\":";
    JsonText::AppendString(line, type);
    line += ",\"fields\":{";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        JsonText::AppendString(line, fields[i].first);
        line += ':';
        JsonText::AppendString(line, fields[i].second);
    }
    line += "}}\n";
    return line;
}

}  // namespace services
