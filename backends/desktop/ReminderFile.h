#pragma once

#include <filesystem>
#include <list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/LocalNotifications.h"

namespace desktop {

// The reminders' schedule kept in the data folder, so that it outlives the game: a text file a
// person can read and edit, one reminder a line, its fields apart by tabs (shown here as |):
//   2026-05-01 21:00:00.000|DefaultChannel|icon_0|icon_1|-|0|Bubble Tea|Shake up a drink.
// That is the delivery on the local wall clock, group, small icon, large icon, badge number or
// "-", reschedule 0 or 1, title and body; a tab, a line break or a backslash in a text is written
// \t, \n or \\. Lines starting with '#' are skipped.
class ReminderFile {
public:
    static constexpr std::string_view kFileName = "reminders.tsv";

    explicit ReminderFile(std::filesystem::path file) : file_(std::move(file)) {}

    // The schedule the file holds: empty when there is no file, none (with the first error,
    // "<file>:<line>: expected ...") when it cannot be read.
    std::optional<std::list<platform::PendingNotification>> Load(std::string& error) const;
    // Replaces the file's schedule whole: a new file is written beside it and renamed over it,
    // so a killed game leaves the old schedule or the new one, never half of one.
    bool Save(const std::list<platform::PendingNotification>& scheduled, std::string& error) const;

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
};

}  // namespace desktop
