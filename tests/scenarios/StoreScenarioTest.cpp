// Sessions played on a store file: they start from what the file holds, and what they write is
// there for the next session and after a restart.
#include <memory>
#include <string>
#include <vector>

#include "backends/desktop/SqlitePreferenceStore.h"
#include "tests/scenarios/ScenarioHarness.h"
#include "tests/support/TempFolder.h"

namespace scenariotest {
namespace {

// To the drink carousel and into a normal game: one more game started.
const std::string kOneGame =
    "app-open load fails no-fill\nseconds 6\ntap ButtonPlay\nframes 1\ntap ButtonDrink\nframes 1\n";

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

}  // namespace
}  // namespace scenariotest
