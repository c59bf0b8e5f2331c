// The desktop store on a disk that fills: a write that cannot reach the file is held, reads give
// what the game last wrote, the values held reach the file with the next write that works (or
// at Save, or closing), and stderr says so once when the writes start failing and once when
// they work again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "backends/desktop/SqlitePreferenceStore.h"
#include "tests/desktop/FullDisk.h"
#include "tests/desktop/SmallTmpfs.h"
#include "tests/desktop/SqlOnFile.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using desktop::SqlitePreferenceStore;

// The rows of the file as another program reads them: key|kind|value, one a line, by key; a
// long text by its length.
std::string Rows(const fs::path& file) {
    return Sql(
        file,
        "SELECT key, kind, CASE WHEN length(value) > 100 THEN length(value) || ' characters' ELSE value END"
        " FROM preference ORDER BY key");
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A value the file has no room for on a full disk: its pages are new, and more than the log has.
const std::string kLongText(20000, ',');

// A store opened on a disk that can fill, with a few values written while it had room.
struct StoreOnFullDisk {
    StoreOnFullDisk() {
        std::string error;
        store = SqlitePreferenceStore::Open(file, error);
        EXPECT_NE(store, nullptr) << error;
        store->SetInt("LEVEL_START", 1);
        store->SetString("KEY_DATA_TOPPING", ",0,");
        store->SetInt("VIBRATION", 1);
    }
    static constexpr const char* kFirstRows =
        "KEY_DATA_TOPPING|text|,0,\nLEVEL_START|int|1\nVIBRATION|int|1\n";

    // A session's changes of every kind, made while the disk is full, the first too long for the
    // room left: five writes, four keys.
    void ChangeWhileFull() {
        disk.Fill();
        store->SetString("KEY_DATA_TOPPING", kLongText);
        store->SetInt("LEVEL_START", 2);
        store->SetFloat("MUSIC", 0.5f);
        store->DeleteKey("VIBRATION");
        store->SetInt("LEVEL_START", 3);
    }
    static constexpr const char* kChangedRows =
        "KEY_DATA_TOPPING|text|20000 characters\nLEVEL_START|int|3\nMUSIC|float|0.5\n";

    // Whatever the test left held goes quietly, once the disk has room.
    ~StoreOnFullDisk() {
        disk.Free();
        testing::internal::CaptureStderr();
        store.reset();
        testing::internal::GetCapturedStderr();
    }

    FullDisk disk;  // first: the store opens on it
    TempFolder folder;
    fs::path file = folder / "preferences.sqlite3";
    std::unique_ptr<SqlitePreferenceStore> store;
};

TEST(SqlitePreferenceStoreFullDisk, ReadsWhatTheGameLastWroteWhileTheFileKeepsWhatItHad) {
    StoreOnFullDisk s;
    testing::internal::CaptureStderr();
    s.ChangeWhileFull();
    const std::vector<std::string> said = Lines(testing::internal::GetCapturedStderr());
    ASSERT_GT(s.disk.refused(), 0);

    EXPECT_EQ(s.store->Unwritten(), 4u);
    EXPECT_EQ(s.store->GetInt("LEVEL_START", 0), 3);
    EXPECT_EQ(s.store->GetFloat("MUSIC", 1.0f), 0.5f);
    EXPECT_EQ(s.store->GetString("KEY_DATA_TOPPING", ""), kLongText);
    EXPECT_FALSE(s.store->HasKey("VIBRATION"));
    EXPECT_EQ(s.store->GetInt("VIBRATION", -1), -1);
    EXPECT_EQ(s.store->GetInt("MUSIC", -1), -1) << "a value held keeps its type";
    EXPECT_EQ(s.store->GetString("LEVEL_START", "none"), "none");
    const SqlitePreferenceStore::Values all = s.store->ReadAll();
    EXPECT_EQ(all, (SqlitePreferenceStore::Values{
                       {"KEY_DATA_TOPPING", kLongText}, {"LEVEL_START", 3}, {"MUSIC", 0.5f}}));
    EXPECT_EQ(Rows(s.file), StoreOnFullDisk::kFirstRows);

    ASSERT_EQ(said.size(), 1u) << "one line for the five failed writes";
    EXPECT_TRUE(Has(said[0], s.file.string())) << said[0];
    EXPECT_TRUE(Has(said[0], "cannot store 'KEY_DATA_TOPPING'")) << said[0];
    EXPECT_TRUE(Has(said[0], "database or disk is full")) << said[0];
}

// Whichever comes first once the disk has room again writes every value held, in one go.
TEST(SqlitePreferenceStoreFullDisk, TheValuesHeldReachTheFileOnceItHasRoomAgain) {
    struct Way {
        const char* name;
        std::function<void(StoreOnFullDisk&)> write;
        const char* rows;
    };
    const std::vector<Way> ways = {
        {"the next write", [](StoreOnFullDisk& s) { s.store->SetInt("TOTAL_DRINK", 1); },
         "KEY_DATA_TOPPING|text|20000 characters\nLEVEL_START|int|3\nMUSIC|float|0.5\nTOTAL_DRINK|int|1\n"},
        {"the next delete", [](StoreOnFullDisk& s) { s.store->DeleteKey("MUSIC"); },
         "KEY_DATA_TOPPING|text|20000 characters\nLEVEL_START|int|3\n"},
        {"Save", [](StoreOnFullDisk& s) { s.store->Save(); }, StoreOnFullDisk::kChangedRows},
        {"closing the store", [](StoreOnFullDisk& s) { s.store.reset(); }, StoreOnFullDisk::kChangedRows},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        StoreOnFullDisk s;
        testing::internal::CaptureStderr();
        s.ChangeWhileFull();
        s.disk.Free();
        way.write(s);
        const std::vector<std::string> said = Lines(testing::internal::GetCapturedStderr());
        EXPECT_EQ(Rows(s.file), way.rows);
        if (s.store) {
            EXPECT_EQ(s.store->Unwritten(), 0u);
        }
        ASSERT_EQ(said.size(), 2u);
        EXPECT_TRUE(Has(said[1], s.file.string() + ": storing preferences again: 5 writes had failed"))
            << said[1];
    }
}

TEST(SqlitePreferenceStoreFullDisk, ClosingWhileTheDiskIsFullSaysWhatIsLost) {
    StoreOnFullDisk s;
    testing::internal::CaptureStderr();
    s.ChangeWhileFull();
    s.store->Save();
    EXPECT_EQ(s.store->Unwritten(), 4u) << "a save on a full disk holds on to them";
    s.store.reset();
    const std::vector<std::string> said = Lines(testing::internal::GetCapturedStderr());
    EXPECT_EQ(Rows(s.file), StoreOnFullDisk::kFirstRows);
    ASSERT_EQ(said.size(), 2u) << said.back();
    EXPECT_TRUE(Has(said[1], "closes with 4 preferences it could not store (5 writes failed)")) << said[1];
}

// The session of the fault report: the game counts every game and, every 500th, a DIY one with
// its recipe (a value that needs new room in the file), while the disk fills and frees in turns.
// Whatever the writes met, the file ends with what the game left, and stderr has a line when the
// writes start failing and one when they work again, with the number that failed between.
void PlayThroughADiskThatFills(const fs::path& file, const std::function<void()>& fill,
                               const std::function<void()>& free) {
    std::string error;
    auto store = SqlitePreferenceStore::Open(file, error);
    ASSERT_NE(store, nullptr) << error;
    long failed = 0;
    const auto counted = [&] { failed += store->Unwritten() > 0 ? 1 : 0; };
    testing::internal::CaptureStderr();
    for (int game = 1; game <= 3000; ++game) {
        if (game == 100 || game == 2500) fill();
        if (game == 2000) free();
        store->SetInt("LEVEL_START", game);
        counted();
        if (game % 500 != 0) continue;
        store->SetInt("LEVEL_START_DIYMODE", game / 500);
        counted();
        store->SetString("RECIPE_" + std::to_string(game / 500), std::string(8000, 'r'));
        counted();
    }
    free();
    store.reset();
    const std::vector<std::string> said = Lines(testing::internal::GetCapturedStderr());

    EXPECT_GT(failed, 0) << "the disk never refused a write";
    std::string rows = "LEVEL_START|int|3000\nLEVEL_START_DIYMODE|int|6\n";
    for (int recipe = 1; recipe <= 6; ++recipe)
        rows += "RECIPE_" + std::to_string(recipe) + "|text|8000 characters\n";
    EXPECT_EQ(Rows(file), rows);
    ASSERT_EQ(said.size() % 2, 0u);
    long reported = 0;
    for (std::size_t i = 0; i < said.size(); i += 2) {
        EXPECT_TRUE(Has(said[i], "cannot store '")) << said[i];
        const std::string again = ": storing preferences again: ";
        const std::size_t at = said[i + 1].find(again);
        ASSERT_NE(at, std::string::npos) << said[i + 1];
        reported += std::strtol(said[i + 1].c_str() + at + again.size(), nullptr, 10);
    }
    EXPECT_EQ(reported, failed);
}

// The counts alone fit in the pages the file has: a full disk holds none of them back, since the
// log starts over in the room it already has.
TEST(SqlitePreferenceStoreFullDisk, CountsGoOnReachingTheFileWhileTheyFitInItsPages) {
    StoreOnFullDisk s;
    s.disk.Fill();
    testing::internal::CaptureStderr();
    for (int game = 2; game <= 1000; ++game) {
        s.store->SetInt("LEVEL_START", game);
        ASSERT_EQ(s.store->Unwritten(), 0u) << "game " << game;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_GT(s.disk.refused(), 0) << "the log met the full disk";
    EXPECT_EQ(Rows(s.file), "KEY_DATA_TOPPING|text|,0,\nLEVEL_START|int|1000\nVIBRATION|int|1\n");
}

TEST(SqlitePreferenceStoreFullDisk, TheFileEndsWithTheCountsTheGameLeft) {
    FullDisk disk;
    TempFolder folder;
    PlayThroughADiskThatFills(
        folder / "preferences.sqlite3", [&] { disk.Fill(); }, [&] { disk.Free(); });
}

TEST(SqlitePreferenceStoreFullDisk, TheFileOnAFullTmpfsEndsWithTheCountsTheGameLeft) {
    // Room for the log to grow to the size at which SQLite checkpoints it (a thousand pages):
    // on less, the log alone would fill the disk.
    SmallTmpfs disk(8 * 1024 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    PlayThroughADiskThatFills(
        disk.path() / "preferences.sqlite3", [&] { ASSERT_TRUE(disk.Fill()); }, [&] { disk.Free(); });
}

}  // namespace
