/*
 * Runs the service log against real files in temporary folders: records are written through one or
 * more log objects, then the files are read back as lines and compared. A fixed clock stands in
 * for the real one, which makes the expected lines exact and keeps records of the same shape equal
 * in length. Rotation by size, a file moved away under an open log and a missing folder are
 * covered too.
 */
#include "backends/desktop/ServiceLog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace desktoptest {
namespace {

using namespace std::chrono;

// The single-digit 5 seconds and 7 milliseconds show whether the log pads them, as in
// 12:30:05.007Z.
platform::UtcTime Noon() {
    return sys_days(year(2026) / 5 / 1) + hours(12) + minutes(30) + seconds(5) + milliseconds(7);
}

std::unique_ptr<desktop::ServiceLog> OpenLog(
    const TempFolder& folder, std::uintmax_t rotationBytes = desktop::ServiceLog::kRotationBytes) {
    std::string error;
    auto log = desktop::ServiceLog::Open(folder.path(), Noon, error, rotationBytes);
    EXPECT_NE(log, nullptr) << error;
    return log;
}

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::istringstream in(TempFolder::Read(file));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(ServiceLog, WritesEachRecordAsOneJsonLineAndAppendsAcrossSessions) {
    TempFolder folder;
    // This log is a temporary, gone at the end of the statement, so the next one opens a file that
    // already has a line and must append to it.
    OpenLog(folder)->Record("analytics_event", {{"event", "Make_Boba"}, {"Mode", "Play"}, {"Type", "0007"}});
    {
        auto log = OpenLog(folder);
        // Texts reach the log as they are, whatever they hold: quotes, backslashes, line breaks
        // and other control characters are escaped, so a line is always one record.
        log->Record("notification_scheduled", {{"body", "say \"hi\"\\ now\nthen\ttab\x01"}});
        log->Record("push_message_handler", {});
    }
    EXPECT_EQ(
        Lines(folder / std::string(desktop::ServiceLog::kFileName)),
        (std::vector<std::string>{
            R"({"time":"2026-05-01T12:30:05.007Z","type":"analytics_event","fields":{"event":"Make_Boba","Mode":"Play","Type":"0007"}})",
            R"({"time":"2026-05-01T12:30:05.007Z","type":"notification_scheduled","fields":{"body":"say \"hi\"\\ now\nthen\ttab\u0001"}})",
            R"({"time":"2026-05-01T12:30:05.007Z","type":"push_message_handler","fields":{}})"}));
}

TEST(ServiceLog, RotatesBeforeALineWouldPassTheSizeKeepingOnePreviousFile) {
    TempFolder folder;
    const std::filesystem::path current = folder / std::string(desktop::ServiceLog::kFileName);
    const std::filesystem::path previous = folder / std::string(desktop::ServiceLog::kPreviousFileName);
    std::uintmax_t lineBytes = 0;
    {
        TempFolder scratch;
        // One line is measured in a folder apart, so that the log under test starts empty.
        OpenLog(scratch)->Record("attribution_event", {{"token", "tok0"}});
        lineBytes = std::filesystem::file_size(scratch / std::string(desktop::ServiceLog::kFileName));
    }
    // Room for two lines and a byte: the third starts a new file.
    const std::uintmax_t rotation = 2 * lineBytes + 1;
    auto log = OpenLog(folder, rotation);
    // Tokens tok0 to tok6 give lines of equal length, two to a file. Rotation comes before tok2,
    // tok4 and tok6, each time replacing the previous file, so tok6 ends up alone, with tok4 and
    // tok5 in the file before it.
    for (int i = 0; i < 7; ++i) log->Record("attribution_event", {{"token", "tok" + std::to_string(i)}});

    const std::vector<std::string> now = Lines(current);
    const std::vector<std::string> before = Lines(previous);
    ASSERT_EQ(now.size(), 1u);
    EXPECT_NE(now[0].find("tok6"), std::string::npos);
    ASSERT_EQ(before.size(), 2u) << "only the file before the current one is kept";
    EXPECT_NE(before[0].find("tok4"), std::string::npos);
    EXPECT_NE(before[1].find("tok5"), std::string::npos);
    EXPECT_LE(std::filesystem::file_size(previous), rotation);
    EXPECT_FALSE(std::filesystem::exists(folder / "services.2.jsonl"));
}

TEST(ServiceLog, FollowsTheFileWhenAnotherGameRotatedIt) {
    TempFolder folder;
    const std::filesystem::path current = folder / std::string(desktop::ServiceLog::kFileName);
    auto log = OpenLog(folder);
    log->Record("first", {});
    // Another game sharing the folder moved the file away to start a new one.
    std::filesystem::rename(current, folder / std::string(desktop::ServiceLog::kPreviousFileName));
    // An open file stays the same file through a rename, so a log that just kept writing to its
    // handle would add this record to the previous file.
    log->Record("second", {});

    const std::vector<std::string> lines = Lines(current);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"second\""), std::string::npos);
}

TEST(ServiceLog, CannotOpenInAFolderThatIsNotThere) {
    TempFolder folder;
    std::string error;
    // The log does not create the folder: opening gives null and an error that names the file.
    EXPECT_EQ(desktop::ServiceLog::Open(folder / "missing", Noon, error), nullptr);
    EXPECT_NE(error.find("services.jsonl: cannot be written"), std::string::npos) << error;
}

}  // namespace
}  // namespace desktoptest
