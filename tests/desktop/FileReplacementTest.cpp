// A file of the data folder replaced whole: the text is the old one or the new one, and a write
// that fails (a full disk, a place taken) leaves no temporary file behind, nor does a write of
// one game meet another game's.
#include "backends/desktop/FileReplacement.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/desktop/FileSizeLimit.h"
#include "tests/desktop/SmallTmpfs.h"
#include "tests/support/TempFolder.h"

namespace desktoptest {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileReplacement, ReplacesTheTextAndLeavesOnlyTheFile) {
    TempFolder folder;
    const fs::path file = folder / "reminders.tsv";
    std::string error;
    ASSERT_TRUE(desktop::FileReplacement::Write(file, "first, and longer than the second\n", error)) << error;
    ASSERT_TRUE(desktop::FileReplacement::Write(file, "second\n", error)) << error;
    EXPECT_EQ(TempFolder::Read(file), "second\n");
    EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"reminders.tsv"});
}

// Two games on one data folder: each writes through a temporary file of its own, beside the
// file, and neither touches the other's.
TEST(FileReplacement, EachProcessWritesThroughATemporaryFileOfItsOwn) {
    TempFolder folder;
    const fs::path file = folder / "remote-config.txt";
    const fs::path mine = desktop::FileReplacement::TemporaryOf(file);
    EXPECT_EQ(mine.parent_path(), file.parent_path());
    EXPECT_NE(mine.filename().string().find(std::to_string(getpid())), std::string::npos) << mine;

    int names[2];
    ASSERT_EQ(pipe(names), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string theirs = desktop::FileReplacement::TemporaryOf(file).string();
        _exit(write(names[1], theirs.data(), theirs.size()) == static_cast<ssize_t>(theirs.size()) ? 0 : 1);
    }
    close(names[1]);
    std::string theirs(4096, '\0');
    theirs.resize(
        static_cast<std::size_t>(std::max<ssize_t>(0, read(names[0], theirs.data(), theirs.size()))));
    close(names[0]);
    waitpid(child, nullptr, 0);
    EXPECT_NE(theirs, mine.string());
    EXPECT_FALSE(theirs.empty());

    // Another game's temporary file, halfway through its write, is its own.
    TempFolder::Write(theirs, "another game's half");
    std::string error;
    ASSERT_TRUE(desktop::FileReplacement::Write(file, "KEY = 1\n", error)) << error;
    EXPECT_EQ(TempFolder::Read(theirs), "another game's half");
    EXPECT_EQ(TempFolder::Read(file), "KEY = 1\n");
}

// Two games replacing one file over and over: every write of each succeeds, and whatever the
// file holds between them is one game's text whole.
TEST(FileReplacement, TwoProcessesReplacingOneFileNeverFailNorMixTheirTexts) {
    TempFolder folder;
    const fs::path file = folder / "reminders.tsv";
    constexpr int kWrites = 300;
    const std::vector<std::string> texts = {std::string(64 * 1024, 'a'), std::string(48 * 1024, 'b')};
    std::vector<pid_t> writers;
    for (const std::string& text : texts) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::string error;
            for (int i = 0; i < kWrites; ++i)
                if (!desktop::FileReplacement::Write(file, text, error)) _exit(3);
            _exit(0);
        }
        writers.push_back(child);
    }
    for (const pid_t writer : writers) {
        int status = -1;
        waitpid(writer, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed: status " << status;
    }
    const std::string left = TempFolder::Read(file);
    EXPECT_TRUE(left == texts[0] || left == texts[1]) << left.size() << " bytes";
    EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"reminders.tsv"});
}

struct Refusal {
    const char* name;
    std::function<void(const fs::path& file)> setUp;  // the place as the write finds it
    rlim_t room;                                      // how large a file may grow meanwhile
    const char* why;
};

TEST(FileReplacement, AWriteThatFailsLeavesThePlaceAsItWasWithNoTemporaryFile) {
    const std::vector<Refusal> refusals = {
        {"no room for the text", [](const fs::path& file) { TempFolder::Write(file, "old"); }, 8,
         "File too large"},
        {"the file's place taken by a folder",
         [](const fs::path& file) { fs::create_directories(file / "something the player keeps"); },
         RLIM_INFINITY, "Is a directory"},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        TempFolder folder;
        const fs::path file = folder / "reminders.tsv";
        refusal.setUp(file);
        const std::vector<std::string> before = Names(folder.path());
        const std::string kept = fs::is_regular_file(file) ? TempFolder::Read(file) : "";
        std::string error;
        bool written = true;
        {
            // Nothing else may write while the room is short: not even the test's own output.
            const FileSizeLimit room(refusal.room);
            written =
                desktop::FileReplacement::Write(file, "a new schedule, longer than the room left", error);
        }
        EXPECT_FALSE(written);
        EXPECT_NE(error.find(file.string() + ": cannot be written"), std::string::npos) << error;
        EXPECT_NE(error.find(refusal.why), std::string::npos) << error;
        EXPECT_EQ(Names(folder.path()), before);
        if (fs::is_regular_file(file)) {
            EXPECT_EQ(TempFolder::Read(file), kept);
        }
    }
}

TEST(FileReplacement, AFullDiskLeavesTheOldFileAndNoTemporaryFile) {
    SmallTmpfs disk(64 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    const fs::path file = disk.path() / "remote-config.txt";
    std::string error;
    ASSERT_TRUE(desktop::FileReplacement::Write(file, "INDEX_FIRST_TEA = 7\n", error)) << error;
    ASSERT_TRUE(disk.Fill());
    EXPECT_FALSE(desktop::FileReplacement::Write(file, std::string(16 * 1024, '#'), error));
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    EXPECT_EQ(TempFolder::Read(file), "INDEX_FIRST_TEA = 7\n");
    EXPECT_EQ(Names(disk.path()), (std::vector<std::string>{"filler", "remote-config.txt"}));
}

}  // namespace
}  // namespace desktoptest
