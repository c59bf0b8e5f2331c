#include "services/ServiceLogLine.h"

#include <chrono>
#include <cstdio>

namespace services {

namespace {

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

// ISO 8601 in UTC, to the millisecond: what log readers and jq sort and compare as text.
std::string TimeText(platform::UtcTime t) {
    using namespace std::chrono;
    const auto day = floor<days>(t);
    const year_month_day date{day};
    const hh_mm_ss time{t - day};
    char text[40];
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
    AppendJsonString(line, TimeText(time));
    line += ",\"type\":";
    AppendJsonString(line, type);
    line += ",\"fields\":{";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        AppendJsonString(line, fields[i].first);
        line += ':';
        AppendJsonString(line, fields[i].second);
    }
    line += "}}\n";
    return line;
}

}  // namespace services
