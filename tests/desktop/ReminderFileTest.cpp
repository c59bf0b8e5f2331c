/*
 * Checks how a reminder schedule survives the trip to disk: schedules are built in code, saved,
 * loaded back and compared field by field. A failed save must leave the previous schedule
 * readable, and a load must tell a missing file, which is an empty schedule, from a path or line
 * it cannot read, which gives no schedule and an error text. Each test works in a temporary folder
 * of its own, so none depends on another's files.
 */
#include "backends/desktop/ReminderFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "engine/WholeFile.h"
#include "tests/desktop/FileSizeLimit.h"
#include "tests/support/Fifo.h"
#include "tests/support/TempFolder.h"

namespace desktoptest {
namespace {

using namespace std::chrono;
using Schedule = std::list<platform::PendingNotification>;

// The icons and the group, which are not parameters, get fixed texts that all differ, so a save
// that dropped or swapped one shows up in ExpectSame.
platform::PendingNotification Reminder(platform::LocalTime at, std::string title, std::string body,
                                       std::optional<int> badge = std::nullopt, bool reschedule = false) {
    platform::PendingNotification pending;
    pending.notification = {std::move(title), std::move(body),  at,   "icon_0",
                            "icon_1",         "DefaultChannel", badge};
    pending.reschedule = reschedule;
    return pending;
}

// What the folder holds: the schedule alone, once a save is done.
std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// Local time on 1 May 2026: At(9, 0, 878) is 09:00:00.878, so the milliseconds are part of what
// must come back.
platform::LocalTime At(int hour, int minute, int millis = 0) {
    return local_days(year(2026) / 5 / 1) + hours(hour) + minutes(minute) + milliseconds(millis);
}

void ExpectSame(const Schedule& got, const Schedule& want) {
    // The sizes must match before the walk, since g advances once per wanted reminder and would
    // run past the end of a shorter list.
    ASSERT_EQ(got.size(), want.size());
    auto g = got.begin();
    for (const platform::PendingNotification& w : want) {
        EXPECT_EQ(g->notification.title, w.notification.title);
        EXPECT_EQ(g->notification.body, w.notification.body);
        EXPECT_EQ(g->notification.deliveryTime, w.notification.deliveryTime);
        EXPECT_EQ(g->notification.smallIcon, w.notification.smallIcon);
        EXPECT_EQ(g->notification.largeIcon, w.notification.largeIcon);
        EXPECT_EQ(g->notification.group, w.notification.group);
        EXPECT_EQ(g->notification.badgeNumber, w.notification.badgeNumber);
        EXPECT_EQ(g->reschedule, w.reschedule);
        ++g;
    }
}

TEST(ReminderFile, KeepsEveryFieldOfTheScheduleAndReplacesItWhole) {
    TempFolder folder;
    const desktop::ReminderFile file(folder / "reminders.tsv");
    // The first reminder carries tab, line break and backslash, which the file's own format uses,
    // along with a badge and the flag; the second has empty texts and no badge.
    const Schedule first{
        Reminder(At(9, 0, 878), "Bubble Tea", "Tabs\there, a\nbreak and a \\ backslash", 3, true),
        Reminder(At(21, 0), "", "")};
    std::string error;
    ASSERT_TRUE(file.Save(first, error)) << error;
    std::optional<Schedule> loaded = file.Load(error);
    ASSERT_TRUE(loaded) << error;
    ExpectSame(*loaded, first);

    // One reminder after two: anything left of the first save would make the loaded size differ
    // from 1.
    const Schedule second{Reminder(At(10, 30), "Later", "Only this one")};
    ASSERT_TRUE(file.Save(second, error)) << error;
    loaded = file.Load(error);
    ASSERT_TRUE(loaded) << error;
    ExpectSame(*loaded, second);
    EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"reminders.tsv"});
}

TEST(ReminderFile, AScheduleWithNoRoomLeavesTheOldOneAndNoTemporaryFile) {
    TempFolder folder;
    const desktop::ReminderFile file(folder / "reminders.tsv");
    const Schedule kept{Reminder(At(9, 0), "Bubble Tea", "The one kept")};
    std::string error;
    ASSERT_TRUE(file.Save(kept, error)) << error;
    bool saved = true;
    {
        // The title and body alone are longer than 16 bytes, so the write cannot fit. The result
        // is declared outside the block so that the checks run once the limit object is gone.
        const FileSizeLimit noRoom(16);
        saved = file.Save({Reminder(At(21, 0), "Later", "A schedule the disk has no room for")}, error);
    }
    EXPECT_FALSE(saved);
    EXPECT_NE(error.find("reminders.tsv: cannot be written: File too large"), std::string::npos) << error;
    const std::optional<Schedule> loaded = file.Load(error);
    ASSERT_TRUE(loaded) << error;
    ExpectSame(*loaded, kept);
    EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"reminders.tsv"});
}

TEST(ReminderFile, NoFileIsAnEmptySchedule) {
    TempFolder folder;
    std::string error;
    const std::optional<Schedule> loaded = desktop::ReminderFile(folder / "reminders.tsv").Load(error);
    // The optional holds an empty list: having no file counts as success, unlike the unreadable
    // places below, which give no list at all.
    ASSERT_TRUE(loaded) << error;
    EXPECT_TRUE(loaded->empty());
}

// No schedule is to be had from a place that holds no regular file: the game says so and starts
// unscheduled, rather than taking a directory for an empty schedule or waiting on a FIFO.
TEST(ReminderFile, WhatIsNoRegularFileOrTooLargeCannotBeRead) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "directory");
    const Fifo fifo(folder / "fifo");
    const std::filesystem::path large = folder / "large";
    TempFolder::Write(large, "");
    // One byte past the limit; resizing sets the length without the test writing the contents out.
    std::filesystem::resize_file(large, engine::WholeFile::kLargest + 1);
    struct Case {
        const char* name;
        std::filesystem::path path;
        const char* said;
    };
    const std::vector<Case> cases = {
        {"a directory", folder / "directory", ": cannot be read"},
        {"a FIFO", fifo.path(), ": cannot be read"},
        {"too large", large, ": cannot be read: larger than 16 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // Opening a FIFO for reading blocks by default until a writer comes, so the load runs
        // under the guard.
        EXPECT_FALSE(fifo.WithoutHanging([&] { return desktop::ReminderFile(c.path).Load(error); }));
        EXPECT_EQ(error, c.path.string() + c.said);
    }
}

TEST(ReminderFile, RefusesALineItCannotReadAndSaysWhere) {
    const std::string good = "2026-05-01 09:00:00.000\tDefaultChannel\ticon_0\ticon_1\t-\t0\tTitle\tBody";
    struct Case {
        const char* name;
        std::string line;
    };
    // Each line departs from the good one in a single place, so that a refusal points to the
    // reason the case is named after.
    const std::vector<Case> cases = {
        {"a field missing", "2026-05-01 09:00:00.000\tDefaultChannel\ticon_0\ticon_1\t-\t0\tTitle"},
        {"a field too many", good + "\textra"},
        {"a date that is no date",
         "2026-02-30 09:00:00.000\tDefaultChannel\ticon_0\ticon_1\t-\t0\tTitle\tBody"},
        {"an hour past the day",
         "2026-05-01 24:00:00.000\tDefaultChannel\ticon_0\ticon_1\t-\t0\tTitle\tBody"},
        {"no milliseconds", "2026-05-01 09:00:00\tDefaultChannel\ticon_0\ticon_1\t-\t0\tTitle\tBody"},
        {"a badge that is no number",
         "2026-05-01 09:00:00.000\tDefaultChannel\ticon_0\ticon_1\tx\t0\tTitle\tBody"},
        {"a reschedule flag of 2",
         "2026-05-01 09:00:00.000\tDefaultChannel\ticon_0\ticon_1\t-\t2\tTitle\tBody"},
        {"an unknown escape", "2026-05-01 09:00:00.000\tDefaultChannel\ticon_0\ticon_1\t-\t0\tTitle\tBo\\dy"},
        {"a backslash at the end",
         "2026-05-01 09:00:00.000\tDefaultChannel\ticon_0\ticon_1\t-\t0\tTitle\tBody\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::filesystem::path path = folder / "reminders.tsv";
        TempFolder::Write(path, "# kept reminders\n" + good + "\n\n" + c.line + "\n");
        std::string error;
        EXPECT_FALSE(desktop::ReminderFile(path).Load(error));
        EXPECT_EQ(error.rfind(path.string() + ":4: expected a reminder", 0), 0u) << error;
    }
}

}  // namespace
}  // namespace desktoptest
