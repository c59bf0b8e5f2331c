#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The build settings read at start from the settings file in assets/: the identifiers the ad,
// app-open and attribution services issued for this game, and the daily reminders. None of
// them is written into the code.
class BuildSettings {
public:
    struct Reminder {
        std::string title;
        std::string body;
    };

    std::string adMediationAppKey;
    std::string appOpenAdUnitId;
    std::string attributionLevelStartToken;
    int notificationDays = 7;
    std::vector<std::pair<int, int>> notificationTimes;  // hour, minute
    std::vector<Reminder> notifications;

    // On a bad line, none and an error "<file>:<line>: expected ..., got '...'".
    static std::optional<BuildSettings> Parse(std::string_view text, std::string_view fileName,
                                              std::string& error);
    static std::optional<BuildSettings> Load(const std::string& path, std::string& error);
};
