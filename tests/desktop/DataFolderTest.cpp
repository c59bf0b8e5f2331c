// Where the desktop game keeps the player's files, from the environment.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "backends/desktop/DataFolder.h"
#include "tests/support/TempFolder.h"

namespace {

// Locate is handed the two values as arguments, so the cases need no change to the process's
// environment. A data home counts only as an absolute path: "data" is passed over for the home's
// .local/share, just as null and "" are, and with a relative home as well there is no folder.
TEST(DataFolder, FollowsXdgDataHomeAndFallsBackToTheHomeFolder) {
    struct Case {
        const char* name;
        const char* xdgDataHome;
        const char* home;
        std::optional<std::string> folder;
    };
    const std::vector<Case> cases = {
        {"XDG_DATA_HOME set", "/data/ana", "/home/ana", "/data/ana/bubbletea"},
        {"XDG_DATA_HOME unset", nullptr, "/home/ana", "/home/ana/.local/share/bubbletea"},
        {"XDG_DATA_HOME empty", "", "/home/ana", "/home/ana/.local/share/bubbletea"},
        {"XDG_DATA_HOME relative", "data", "/home/ana", "/home/ana/.local/share/bubbletea"},
        {"neither set", nullptr, nullptr, std::nullopt},
        {"only a relative home", "data", "ana", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<desktop::DataFolder> folder = desktop::DataFolder::Locate(c.xdgDataHome, c.home);
        // Fatal on a mismatch, since the body below reads c.folder and may do so only when both
        // hold a value.
        ASSERT_EQ(folder.has_value(), c.folder.has_value());
        if (folder) {
            EXPECT_EQ(folder->path(), *c.folder);
        }
    }
}

TEST(DataFolder, CreatesTheFolderAndTheOnesAboveIt) {
    TempFolder temp;
    const std::string data = (temp / "share").string();
    // Neither "share" nor "bubbletea" exists yet, so Create has two levels to make.
    const auto folder = desktop::DataFolder::Locate(data.c_str(), "/nowhere");
    ASSERT_TRUE(folder);
    std::string error;
    ASSERT_TRUE(folder->Create(error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(temp / "share" / "bubbletea"));
    EXPECT_EQ(folder->File("preferences.sqlite3"), temp / "share" / "bubbletea" / "preferences.sqlite3");
    EXPECT_TRUE(folder->Create(error)) << "an existing folder is fine: " << error;

    TempFolder::Write(temp / "taken", "");
    const std::string taken = (temp / "taken").string();
    // Locate succeeds even with a file in the way; the failure comes from Create, whose message
    // must name the path.
    const auto blocked = desktop::DataFolder::Locate(taken.c_str(), nullptr);
    ASSERT_TRUE(blocked);
    EXPECT_FALSE(blocked->Create(error));
    EXPECT_NE(error.find("taken"), std::string::npos) << error;
}

}  // namespace
