// Sessions played on a store file: they start from what the file holds, and what they write is
// there for the next session and after a restart.
#include <sqlite3.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "backends/desktop/FolderLock.h"
#include "backends/desktop/SqlitePreferenceStore.h"
#include "tests/desktop/FullDisk.h"
#include "tests/scenarios/ScenarioHarness.h"
#include "tests/support/TempFolder.h"

namespace scenariotest {
namespace {

// To the drink carousel and into a normal game: one more game started. No full-screen ad covers
// the buttons on the way.
const std::string kOneGame =
    "app-open load fails no-fill\nads interstitial load-fails\nseconds 6\ntap ButtonPlay\nframes 1\ntap "
    "ButtonDrink\nframes 1\n";

class StoreScenario : public ScenarioTest {
protected:
    StoreScenario() { storeFile = folder / "preferences.sqlite3"; }

    std::unique_ptr<desktop::SqlitePreferenceStore> OpenFile() {
        std::string error;
        auto store = desktop::SqlitePreferenceStore::Open(storeFile, error);
        EXPECT_NE(store, nullptr) << error;
        return store;
    }
    std::vector<std::string> GamesStarted() const {
        std::vector<std::string> written;
        for (const TraceRecord& r : Where("pref_write", "key", "LEVEL_START")) written.push_back(r["int"]);
        return written;
    }

    TempFolder folder;
};

TEST_F(StoreScenario, StartsFromTheFileAndLeavesWhatItWroteThereAcrossRestartsAndRuns) {
    OpenFile()->SetInt("LEVEL_START", 41);
    ASSERT_TRUE(Play(kOneGame + "restart\n" + kOneGame));
    EXPECT_EQ(GamesStarted(), (std::vector<std::string>{"42", "43"}));

    ASSERT_TRUE(Play(kOneGame));
    EXPECT_EQ(GamesStarted(), std::vector<std::string>{"44"});
    const auto store = OpenFile();
    EXPECT_EQ(store->GetInt("LEVEL_START", 0), 44);
    EXPECT_EQ(store->GetInt("LEVEL_START_PLAYMODE", 0), 3);
}

TEST_F(StoreScenario, AFileThatCannotBeOpenedStopsTheRunBeforeItPlays) {
    TempFolder::Write(folder / "taken", "");
    storeFile = folder / "taken" / "preferences.sqlite3";
    std::string error;
    EXPECT_FALSE(Play(kOneGame, &error));
    EXPECT_NE(error.find(storeFile.string()), std::string::npos) << error;
    EXPECT_TRUE(records.empty());
}

// The game, or another run, on the same folder: the run is refused before it plays rather than
// write its counters over theirs.
TEST_F(StoreScenario, AFolderAnotherGameHoldsStopsTheRunBeforeItPlays) {
    OpenFile()->SetInt("LEVEL_START", 41);
    std::string error;
    std::optional<desktop::FolderLock> game = desktop::FolderLock::Take(folder.path(), error);
    ASSERT_TRUE(game) << error;
    EXPECT_FALSE(Play(kOneGame, &error));
    EXPECT_NE(error.find(storeFile.string() + ": the game is already running with the folder " +
                         folder.path().string()),
              std::string::npos)
        << error;
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(OpenFile()->GetInt("LEVEL_START", 0), 41);

    game.reset();
    ASSERT_TRUE(Play(kOneGame, &error)) << error;
    EXPECT_EQ(GamesStarted(), std::vector<std::string>{"42"});
}

// A table without the kind of each value is no store this game wrote: it is set aside, and the
// run plays on the defaults rather than stop.
TEST_F(StoreScenario, AStoreItCannotReadIsSetAsideAndTheRunPlaysOnTheDefaults) {
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(storeFile.c_str(), &db), SQLITE_OK);
        const int made =
            sqlite3_exec(db,
                         "PRAGMA application_id = 1112819009; PRAGMA user_version = 1;"
                         "CREATE TABLE preference (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                         "INSERT INTO preference VALUES ('LEVEL_START', 41);",
                         nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ASSERT_EQ(made, SQLITE_OK);
    }
    testing::internal::CaptureStderr();
    std::string error;
    const bool played = Play(kOneGame, &error);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(played) << error;
    EXPECT_EQ(GamesStarted(), std::vector<std::string>{"1"});
    EXPECT_NE(said.find("it was set aside as " + storeFile.string() + ".broken-"), std::string::npos) << said;
    EXPECT_EQ(OpenFile()->GetInt("LEVEL_START", 0), 1);
}

// The trace as it would read had every change been kept.
std::string AsIfKept(std::string trace) {
    for (const std::string type : {"pref_write", "pref_delete", "pref_save"}) {
        const std::string failed = "\"type\":\"" + type + "_failed\"";
        for (std::size_t at = trace.find(failed); at != std::string::npos; at = trace.find(failed, at))
            trace.replace(at, failed.size(), "\"type\":\"" + type + "\"");
    }
    return trace;
}

// A new store file, made while the disk had room.
class FullDiskScenario : public StoreScenario {
protected:
    FullDiskScenario() { OpenFile(); }

    // The last value the trace gave each key, kept or not.
    desktop::SqlitePreferenceStore::Values LastWritten() const {
        desktop::SqlitePreferenceStore::Values last;
        for (const TraceRecord& r : records) {
            if (r.type() != "pref_write" && r.type() != "pref_write_failed") continue;
            if (!r["int"].empty())
                last.insert_or_assign(r["key"], std::stoi(r["int"]));
            else if (!r["float"].empty())
                last.insert_or_assign(r["key"], std::stof(r["float"]));
            else
                last.insert_or_assign(r["key"], r["text"]);
        }
        return last;
    }

    FullDisk disk;
};

TEST_F(FullDiskScenario, TracesEveryChangeTheDiskRefusedAsFailedAndPlaysOnAsOnAnyDisk) {
    ASSERT_TRUE(Play(kOneGame));
    const std::string onRoom = raw;

    storeFile = folder / "full.sqlite3";
    OpenFile();
    disk.Fill();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(Play(kOneGame));
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(Of("pref_write").empty());
    EXPECT_TRUE(Of("pref_save").empty());
    EXPECT_EQ(Where("pref_write_failed", "key", "LEVEL_START").size(), 1u);
    EXPECT_FALSE(Of("pref_save_failed").empty());
    EXPECT_EQ(AsIfKept(raw), onRoom) << "the game plays on the values in memory";
    EXPECT_NE(said.find("cannot store 'MUSIC' (database or disk is full)"), std::string::npos) << said;
    EXPECT_NE(said.find("the game closes with 7 preferences it could not store (7 writes failed)"),
              std::string::npos)
        << said;
    disk.Free();
    EXPECT_TRUE(OpenFile()->ReadAll().empty());
}

TEST_F(FullDiskScenario, TheValuesHeldReachTheFileAsSoonAsTheDiskHasRoomAgain) {
    // The settings and the remote values are written at start, the game's counts at its taps.
    int frames = 0;
    frameHook = [&](platform::Scene&) {
        if (++frames == 200) disk.Free();
        return true;
    };
    disk.Fill();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(Play(kOneGame));
    const std::string said = testing::internal::GetCapturedStderr();

    std::vector<std::string> failed;
    for (const TraceRecord& r : Of("pref_write_failed")) failed.push_back(r["key"]);
    EXPECT_EQ(failed, (std::vector<std::string>{"MUSIC", "SOUND", "TIME_SHOWINTERTITIAL_NOT_SHOWINTERTITIAL",
                                                "INDEX_FIRST_TEA"}));
    EXPECT_EQ(Of("pref_save_failed").size(), 2u);
    ASSERT_TRUE(First("pref_write", "key", "LEVEL_START"));
    EXPECT_EQ(OpenFile()->ReadAll(), LastWritten());
    EXPECT_NE(said.find("storing preferences again: 4 writes had failed"), std::string::npos) << said;
}

}  // namespace
}  // namespace scenariotest
