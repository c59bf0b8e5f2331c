// One game at a time on a folder: a second is refused and told who holds it, and a game that is
// killed leaves the folder free.
#include "backends/desktop/FolderLock.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace desktoptest {
namespace {

namespace fs = std::filesystem;
using desktop::FolderLock;

TEST(FolderLock, HasOneHolderAtATimeAndIsFreeOnceItGoes) {
    TempFolder folder;
    std::string error;
    std::optional<FolderLock> first = FolderLock::Take(folder.path(), error);
    ASSERT_TRUE(first) << error;
    // Locks that belong to the process, as fcntl record locks do, would be granted again here; the
    // refusal has to hold between two objects of one process too.
    EXPECT_FALSE(FolderLock::Take(folder.path(), error)) << "a second lock in the same process";
    EXPECT_EQ(error, "the game is already running with the folder " + folder.path().string() + " (process " +
                         std::to_string(getpid()) + ")");

    // Moving out of an optional leaves it engaged, so the reset below destroys the moved-from
    // FolderLock, and that must not release the folder.
    std::optional<FolderLock> moved = std::move(first);
    first.reset();
    EXPECT_FALSE(FolderLock::Take(folder.path(), error)) << "the lock moves with the object";
    // The holder's number must survive refused attempts: one that emptied the lock file before it
    // had the lock would lose it.
    EXPECT_NE(error.find("(process " + std::to_string(getpid()) + ")"), std::string::npos)
        << "a game refused leaves the holder named: " << error;
    moved.reset();
    EXPECT_EQ(TempFolder::Read(folder / std::string(FolderLock::kFileName)), "")
        << "a game that lets go is no longer named";
    EXPECT_TRUE(FolderLock::Take(folder.path(), error)) << error;
}

// Another process takes the lock and is killed while it holds it, as a game can be.
TEST(FolderLock, AGameKilledHoldingTheFolderLeavesItFree) {
    TempFolder folder;
    int taken[2];
    ASSERT_EQ(pipe(taken), 0);
    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        close(taken[0]);
        std::string error;
        const std::optional<FolderLock> lock = FolderLock::Take(folder.path(), error);
        const char held = lock ? 'y' : 'n';
        if (write(taken[1], &held, 1) != 1) _exit(3);
        // Keeps the lock held until the kill. Neither SIGKILL nor _exit runs destructors, so only
        // the parent's TempFolder is ever destroyed.
        pause();
        _exit(0);
    }
    // With the parent's copy of the write end closed, a child that dies before writing makes the
    // read below return 0 and fail, where it would otherwise wait forever.
    close(taken[1]);
    char held = 0;
    ASSERT_EQ(read(taken[0], &held, 1), 1);
    close(taken[0]);
    EXPECT_EQ(held, 'y');

    std::string error;
    EXPECT_FALSE(FolderLock::Take(folder.path(), error));
    EXPECT_NE(error.find("already running with the folder " + folder.path().string()), std::string::npos)
        << error;
    EXPECT_NE(error.find("(process " + std::to_string(game) + ")"), std::string::npos) << error;

    kill(game, SIGKILL);
    int status = 0;
    // kill can return before the child has gone; its descriptors, and a lock tied to them, are
    // surely closed only once it has been waited for.
    waitpid(game, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(FolderLock::Take(folder.path(), error)) << error;
}

TEST(FolderLock, SaysWhyItCannotBeHad) {
    struct Case {
        const char* name;
        std::function<fs::path(const TempFolder&)> folder;
        const char* said;
    };
    const std::vector<Case> cases = {
        {"no folder", [](const TempFolder& temp) { return temp / "missing"; }, "No such file or directory"},
        {"a folder where the lock file should be",
         [](const TempFolder& temp) {
             fs::create_directory(temp / std::string(FolderLock::kFileName));
             return temp.path();
         },
         "Is a directory"},
        {"a pipe where the lock file should be",
         [](const TempFolder& temp) {
             // Opening a pipe for reading or writing alone waits for the other end unless
             // O_NONBLOCK is given, so a plain open could hang the test here.
             mkfifo((temp / std::string(FolderLock::kFileName)).c_str(), 0600);
             return temp.path();
         },
         "it is not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        const fs::path folder = c.folder(temp);
        std::string error;
        EXPECT_FALSE(FolderLock::Take(folder, error));
        // Found at 0: the message starts with the lock file's full path, even when the folder
        // itself is missing.
        EXPECT_EQ(error.find((folder / std::string(FolderLock::kFileName)).string() + ": cannot be locked: "),
                  0u)
            << error;
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace desktoptest
