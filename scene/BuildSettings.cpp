/*
 * Parses the settings file of `<setting> = <value>` lines into a BuildSettings. Each line is
 * trimmed, split and matched against the known settings, and the first bad one ends the parse with
 * an error. What no single line can show, such as a missing identifier, is checked once all lines
 * are read.
 */
#include "scene/BuildSettings.h"

#include "engine/WholeFile.h"
#include "scene/TextLines.h"

#include <charconv>

namespace {

// The whole text has to be the number: "7" passes, while "7 days", "+7", an empty text and a
// number too large for an int all fail.
bool Int(std::string_view text, int& value) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && ptr == text.data() + text.size();
}

bool Time(std::string_view text, std::pair<int, int>& time) {
    const auto colon = text.find(':');
    // A colon at index 2 of five characters leaves two on each side, so "09:30" gives 9 and 30 but
    // "9:30" is refused. The checks against zero matter too: "-5:30" has the right shape and reads
    // as -5.
    if (colon != 2 || text.size() != 5) return false;
    return Int(text.substr(0, 2), time.first) && Int(text.substr(3), time.second) && time.first >= 0 &&
           time.first < 24 && time.second >= 0 && time.second < 60;
}

}  // namespace

std::optional<BuildSettings> BuildSettings::Parse(std::string_view text, std::string_view fileName,
                                                  std::string& error) {
    BuildSettings settings;
    // The three identifiers have no defaults, so each is noted as it is seen and all are demanded
    // at the end.
    bool sawKey = false, sawUnit = false, sawToken = false;
    TextLines lines(text);
    for (std::string_view raw; lines.Next(raw);) {
        const std::string_view line = TextLines::Trim(raw);
        // Only a # that starts the line makes it a comment; one further along belongs to the
        // value.
        if (line.empty() || line.front() == '#') continue;
        auto fail = [&](const std::string& expected) {
            error = std::string(fileName) + ":" + std::to_string(lines.number()) + ": expected " + expected +
                    ", got " + TextLines::Quoted(line);
            return std::nullopt;
        };
        // The first = splits the line, so a value may hold more of them: "a = b=c" gives the value
        // "b=c".
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) return fail("<setting> = <value>");
        const std::string_view key = TextLines::Trim(line.substr(0, equals));
        const std::string_view value = TextLines::Trim(line.substr(equals + 1));
        if (value.empty()) return fail("a value after '='");

        if (key == "ad_mediation_app_key") {
            // A setting given again replaces the earlier value, except for notification_time and
            // notification, which add to their lists.
            settings.adMediationAppKey = value;
            sawKey = true;
        } else if (key == "app_open_ad_unit_id") {
            settings.appOpenAdUnitId = value;
            sawUnit = true;
        } else if (key == "attribution_level_start_token") {
            settings.attributionLevelStartToken = value;
            sawToken = true;
        } else if (key == "notification_days") {
            if (!Int(value, settings.notificationDays) || settings.notificationDays < 0 ||
                settings.notificationDays > 366)
                return fail("notification_days = <days from 0 to 366>");
        } else if (key == "notification_time") {
            std::pair<int, int> time;
            if (!Time(value, time)) return fail("notification_time = <HH:MM>");
            settings.notificationTimes.push_back(time);
        } else if (key == "notification") {
            // Only the first bar splits, so the body may contain bars of its own.
            const auto bar = value.find('|');
            if (bar == std::string_view::npos) return fail("notification = <title> | <body>");
            settings.notifications.push_back(Reminder{std::string(TextLines::Trim(value.substr(0, bar))),
                                                      std::string(TextLines::Trim(value.substr(bar + 1)))});
        } else {
            return fail(
                "a known setting (ad_mediation_app_key, app_open_ad_unit_id, attribution_level_start_token, "
                "notification_days, notification_time, notification)");
        }
    }
    // These errors belong to the file as a whole, so they carry its end line and quote no text.
    auto failAtEnd = [&](const char* expected) {
        error = std::string(fileName) + ":" + std::to_string(lines.EndLine()) + ": expected " + expected;
        return std::nullopt;
    };
    if (!sawKey || !sawUnit || !sawToken)
        return failAtEnd(
            "ad_mediation_app_key, app_open_ad_unit_id and attribution_level_start_token to be set");
    // Each reminder draws one of the texts, so times without a text leave it nothing to show.
    if (settings.notificationDays > 0 && !settings.notificationTimes.empty() &&
        settings.notifications.empty())
        return failAtEnd(
            "a notification = <title> | <body> for the reminders at the notification_time lines");
    return settings;
}

std::optional<BuildSettings> BuildSettings::Load(const std::string& path, std::string& error) {
    const std::optional<std::string> text = engine::WholeFile::Read(path, error);
    if (!text) return std::nullopt;
    return Parse(*text, path, error);
}
