// The desktop store on disk: files it cannot read are set aside, and nothing that was written
// is lost to a kill, to another process writing beside it, or (after a save) to a power cut.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "backends/desktop/SqlitePreferenceStore.h"
#include "tests/desktop/LockMeeting.h"
#include "tests/desktop/SqlOnFile.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using desktop::SqlitePreferenceStore;

std::unique_ptr<SqlitePreferenceStore> OpenStore(const fs::path& file) {
    std::string error;
    auto store = SqlitePreferenceStore::Open(file, error);
    EXPECT_NE(store, nullptr) << error;
    return store;
}

// The broken stores set aside, by their names, without the logs and indexes moved beside them.
std::vector<fs::path> SetAside(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        // A set-aside store may have its log and index beside it under the same name plus a
        // suffix; counting those would make one broken store look like several.
        const std::string name = entry.path().filename().string();
        if (name.starts_with("preferences.sqlite3.broken-") && !name.ends_with("-wal") &&
            !name.ends_with("-shm"))
            found.push_back(entry.path());
    }
    // A directory is listed in no particular order; sorting makes the result repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

// "preferences.sqlite3.broken-" and the date and time: 2026-12-23T210501.
bool IsStampedName(const std::string& name) {
    const std::string prefix = "preferences.sqlite3.broken-";
    const std::string shape = "dddd-dd-ddTdddddd";
    // The exact length is checked first, so the loop below cannot index past the end of the name.
    if (name.size() != prefix.size() + shape.size() || !name.starts_with(prefix)) return false;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const char c = name[prefix.size() + i];
        // A 'd' in the shape stands for one digit and any other character for itself:
        // "2026-12-23T210501" passes, "2026-12-23 210501" fails at the T.
        if (shape[i] == 'd' ? c < '0' || c > '9' : c != shape[i]) return false;
    }
    return true;
}

// The table as the store expects it, for the cases where the table is right and just the id or the
// version in the file differs. The value column has no type, so SQLite keeps integers and floats
// as they were given.
constexpr const char* kOurTable =
    "CREATE TABLE preference (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value) WITHOUT ROWID;";

// ---------------------------------------------------------------------------------------------
// What the store finds at start

struct FoundFile {
    const char* name;
    std::function<void(const TempFolder& folder, const fs::path& file)> make;
    const char* why;  // what the line says of the file; none when the file is used as it is
};

// A database of another program in WAL mode, its latest rows only in the log beside it: copied
// while the program still had it open, as a crash would leave it.
void ForeignDatabaseWithLog(const TempFolder& folder, const fs::path& file) {
    const fs::path other = folder / "other.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(other.string().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode = WAL; CREATE TABLE scores (name TEXT, points INTEGER);"
                           "INSERT INTO scores VALUES ('ana', 3);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Both copies must be taken before the close below: closing the last connection moves the log
    // into the database and deletes it, and the case would lose what it is about.
    fs::copy_file(other, file);
    fs::copy_file(other.string() + "-wal", file.string() + "-wal");
    sqlite3_close(db);
}

// A store of ours whose second page was overwritten: its header and first page are sound.
void DamagedStore(const TempFolder&, const fs::path& file) {
    {
        // The inner scope closes the store, which brings the writes from the log into the file, so
        // the bytes read afterwards are the whole store.
        auto store = OpenStore(file);
        for (int i = 0; i < 200; ++i) store->SetString("key " + std::to_string(i), std::string(200, 'v'));
    }
    std::string bytes = TempFolder::Read(file);
    // 200 values of 200 bytes are 40000 bytes, well over three pages of 4096, so the page
    // overwritten below is sure to lie inside the file.
    ASSERT_GT(bytes.size(), 3u * 4096u);
    std::fill(bytes.begin() + 4096, bytes.begin() + 2 * 4096, '\x5a');
    TempFolder::Write(file, bytes);
}

// A store of ours whose first page was overwritten behind the file's header (bytes 100 on): the
// header reads as sound, and SQLite answers that the database is malformed.
void DamagedFirstPage(const TempFolder&, const fs::path& file) {
    OpenStore(file)->SetInt("LEVEL_START", 12);
    std::string bytes = TempFolder::Read(file);
    ASSERT_GE(bytes.size(), 2u * 4096u);
    std::fill(bytes.begin() + 100, bytes.begin() + 4096, '\x5a');
    TempFolder::Write(file, bytes);
}

const std::vector<FoundFile>& FoundFiles() {
    static const std::vector<FoundFile> files = {
        {"a text file",
         [](const TempFolder&, const fs::path& file) {
             TempFolder::Write(file, std::string(200, 'x') + "\nnot a database at all\n");
         },
         "not a database"},
        {"a file of zeros",
         [](const TempFolder&, const fs::path& file) { TempFolder::Write(file, std::string(8192, '\0')); },
         "not a database"},
        {"a store with a damaged page", DamagedStore, "it is damaged"},
        {"a store whose first page is damaged behind its header", DamagedFirstPage, "malformed"},
        {"another program's database",
         [](const TempFolder&, const fs::path& file) {
             Sql(file,
                 "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('ana', 3);");
         },
         "another program's database"},
        {"another program's database in WAL mode, with its log", ForeignDatabaseWithLog,
         "another program's database"},
        {"our table under another program's id",
         [](const TempFolder&, const fs::path& file) {
             Sql(file, std::string("PRAGMA application_id = 305419896;") + kOurTable);
         },
         "another program's database"},
        {"another version of the store",
         [](const TempFolder&, const fs::path& file) {
             Sql(file,
                 std::string("PRAGMA application_id = 1112819009; PRAGMA user_version = 2;") + kOurTable);
         },
         "version 2 of the store"},
        // The store's table has had its kind from the first; one without it was not made by the
        // game, and what its values are cannot be told.
        {"our id and version over a table without the kind",
         [](const TempFolder&, const fs::path& file) {
             Sql(file,
                 "PRAGMA application_id = 1112819009; PRAGMA user_version = 1;"
                 "CREATE TABLE preference (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                 "INSERT INTO preference VALUES ('LEVEL_START', 12);");
         },
         "not laid out as key, kind and value"},
        {"our table with a value of a declared type",
         [](const TempFolder&, const fs::path& file) {
             Sql(file,
                 "PRAGMA application_id = 1112819009; PRAGMA user_version = 1;"
                 "CREATE TABLE preference (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value TEXT);");
         },
         "not laid out as key, kind and value"},
        {"our id without our table",
         [](const TempFolder&, const fs::path& file) {
             Sql(file,
                 "PRAGMA application_id = 1112819009; PRAGMA user_version = 1; CREATE TABLE other (x);");
         },
         "table of preferences is missing"},
        // The first stores checked the kind with an IN list.
        {"a store of the first release",
         [](const TempFolder&, const fs::path& file) {
             Sql(file,
                 "PRAGMA application_id = 1112819009; PRAGMA user_version = 1;"
                 "CREATE TABLE preference (key TEXT PRIMARY KEY NOT NULL,"
                 " kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'text')), value) WITHOUT ROWID;");
         },
         nullptr},
        // SQLite makes a new database file empty and writes its first page later, so an empty
        // file is a store that was never written: it is used as it is.
        {"an empty file", [](const TempFolder&, const fs::path& file) { TempFolder::Write(file, ""); },
         nullptr},
    };
    return files;
}

TEST(SqlitePreferenceStoreOpen, SetsAsideAFileItCannotReadAndStartsOnTheDefaults) {
    for (const FoundFile& found : FoundFiles()) {
        SCOPED_TRACE(found.name);
        TempFolder folder;
        const fs::path file = folder / "preferences.sqlite3";
        found.make(folder, file);
        const std::string original = TempFolder::Read(file);
        const bool hadLog = fs::exists(file.string() + "-wal");
        const std::string originalLog = hadLog ? TempFolder::Read(file.string() + "-wal") : "";

        testing::internal::CaptureStderr();
        auto store = OpenStore(file);
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->ReadAll().empty());

        const std::vector<fs::path> aside = SetAside(folder.path());
        if (found.why == nullptr) {
            EXPECT_TRUE(aside.empty());
            EXPECT_EQ(said, "");
        } else {
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_TRUE(IsStampedName(aside[0].filename().string())) << aside[0];
            EXPECT_EQ(TempFolder::Read(aside[0]), original);
            if (hadLog) {
                EXPECT_EQ(TempFolder::Read(aside[0].string() + "-wal"), originalLog);
                EXPECT_EQ(Sql(aside[0], "SELECT name, points FROM scores"), "ana|3\n")
                    << "the file and its log still open together";
            }
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
            EXPECT_NE(said.find(aside[0].string()), std::string::npos) << said;
            EXPECT_NE(said.find(found.why), std::string::npos) << said;
        }

        store->SetInt("LEVEL_START", 1);
        store.reset();
        store = OpenStore(file);
        EXPECT_EQ(store->GetInt("LEVEL_START", 0), 1);
        EXPECT_EQ(SetAside(folder.path()).size(), aside.size()) << "the new store is read as it is";
    }
}

TEST(SqlitePreferenceStoreOpen, KeepsEveryFileItSetAside) {
    TempFolder folder;
    const fs::path file = folder / "preferences.sqlite3";
    for (const char* text : {"first broken file", "second broken file"}) {
        TempFolder::Write(file, text + std::string(100, '.'));
        testing::internal::CaptureStderr();
        // The store returned here is dropped at once, so the next round overwrites a closed file.
        // Both rounds will usually fall within the same second, where the time stamp alone would
        // give the two files one name.
        OpenStore(file);
        testing::internal::GetCapturedStderr();
    }
    const std::vector<fs::path> aside = SetAside(folder.path());
    ASSERT_EQ(aside.size(), 2u);
    // Different contents show that the second file did not replace the first.
    EXPECT_NE(TempFolder::Read(aside[0]), TempFolder::Read(aside[1]));
}

// SQLite would delete a log it finds without its database, and every write in it with the log.
TEST(SqlitePreferenceStoreOpen, SetsAsideALogFoundWithoutItsDatabase) {
    for (const bool emptyDatabase : {false, true}) {
        SCOPED_TRACE(emptyDatabase ? "beside an empty database" : "with no database");
        TempFolder folder;
        const fs::path file = folder / "preferences.sqlite3";
        const fs::path log = file.string() + "-wal";
        {
            const fs::path other = folder / "other.sqlite3";
            auto store = OpenStore(other);
            store->SetInt("LEVEL_START", 12);
            fs::copy_file(other.string() + "-wal", log);
        }
        if (emptyDatabase) TempFolder::Write(file, "");
        const std::string original = TempFolder::Read(log);
        ASSERT_FALSE(original.empty());

        testing::internal::CaptureStderr();
        auto store = OpenStore(file);
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->ReadAll().empty());
        std::vector<fs::path> logs;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.path())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("preferences.sqlite3.broken-") && name.ends_with("-wal"))
                logs.push_back(entry.path());
        }
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_EQ(TempFolder::Read(logs[0]), original);
        EXPECT_EQ(SetAside(folder.path()).size(), emptyDatabase ? 1u : 0u)
            << "the database goes with its log";
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("without the database"), std::string::npos) << said;
        const std::string named = emptyDatabase ? SetAside(folder.path()).at(0).string() : logs[0].string();
        EXPECT_NE(said.find(named), std::string::npos) << said;
    }
}

TEST(SqlitePreferenceStoreOpen, RefusesAPlaceWhereNoFileCanBeMade) {
    TempFolder folder;
    TempFolder::Write(folder / "not-a-folder", "player's notes");
    // The parent in this path is a regular file, so nothing can be created below it, whatever
    // rights the user running the test has.
    const fs::path file = folder / "not-a-folder" / "preferences.sqlite3";
    std::string error;
    EXPECT_EQ(SqlitePreferenceStore::Open(file, error), nullptr);
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_EQ(TempFolder::Read(folder / "not-a-folder"), "player's notes");
}

// ---------------------------------------------------------------------------------------------
// What is in the file

TEST(SqlitePreferenceStoreFile, KeepsAKeyOfQuotesAndSqlAsThePlainTextItIs) {
    TempFolder folder;
    const fs::path file = folder / "preferences.sqlite3";
    // Each key would end a quoted string, start a comment or act as a placeholder if it were
    // pasted into SQL or a format string. Each is stored as its own value too, so both columns are
    // tried.
    const std::vector<std::string> keys = {"x'); DROP TABLE preference; --", "\" OR 1=1; --", "';", "%s%n?1"};
    {
        auto store = OpenStore(file);
        for (const std::string& key : keys) store->SetString(key, key);
    }
    std::vector<std::string> sorted = keys;
    // std::sort compares bytes, and so does SQLite's default text order, so the expected rows line
    // up with ORDER BY key.
    std::sort(sorted.begin(), sorted.end());
    std::string rows;
    for (const std::string& key : sorted) rows += key + "|text|" + key + "\n";
    EXPECT_EQ(Sql(file, "SELECT key, kind, value FROM preference ORDER BY key"), rows);
    EXPECT_EQ(Sql(file, "SELECT count(*) FROM sqlite_schema WHERE name = 'preference'"), "1\n");
}

// A float the file holds beyond float's range (an edit by hand, another program's write) is no
// float at all: it reads as absent, the default and missing from the values listed. What the game
// itself can write reads back as it was: the largest floats, the infinities, NaN (kept as NULL).
TEST(SqlitePreferenceStoreFile, AFloatBeyondFloatsRangeReadsAsAbsent) {
    TempFolder folder;
    const fs::path file = folder / "preferences.sqlite3";
    const auto store = OpenStore(file);
    constexpr float kDefault = 7.0f;
    constexpr float kLargest = std::numeric_limits<float>::max();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    struct Case {
        const char* stored;         // as SQL
        std::optional<float> read;  // none: absent
    };
    const std::vector<Case> cases = {
        {"1e308", std::nullopt},
        {"-1e308", std::nullopt},
        {"3.402823466385289e38", std::nullopt},  // the next double past the largest float
        {"3.4028234663852886e38", kLargest},
        {"-3.4028234663852886e38", -kLargest},
        {"9e999", kInfinity},
        {"-9e999", -kInfinity},
        {"1e-50", 0.0f},
        {"0.25", 0.25f},
        {"NULL", std::numeric_limits<float>::quiet_NaN()},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        Sql(file,
            "INSERT INTO preference VALUES ('k" + std::to_string(i) + "', 'float', " + cases[i].stored + ")");
    const SqlitePreferenceStore::Values all = store->ReadAll();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.stored);
        const std::string key = "k" + std::to_string(i);
        const float read = store->GetFloat(key, kDefault);
        const auto listed = all.find(key);
        if (!c.read) {
            EXPECT_EQ(read, kDefault);
            EXPECT_EQ(listed, all.end());
        } else if (std::isnan(*c.read)) {
            EXPECT_TRUE(std::isnan(read)) << read;
            ASSERT_NE(listed, all.end());
            EXPECT_TRUE(std::isnan(std::get<float>(listed->second)));
        } else {
            EXPECT_EQ(read, *c.read);
            ASSERT_NE(listed, all.end());
            EXPECT_EQ(std::get<float>(listed->second), *c.read);
        }
    }
}

// An int the file holds beyond int's range is no count the game kept: it reads as absent rather
// than as some other count cut down from it.
TEST(SqlitePreferenceStoreFile, AnIntBeyondIntsRangeReadsAsAbsent) {
    TempFolder folder;
    const fs::path file = folder / "preferences.sqlite3";
    const auto store = OpenStore(file);
    constexpr int kDefault = 7;
    struct Case {
        const char* stored;       // as SQL
        std::optional<int> read;  // none: absent
    };
    const std::vector<Case> cases = {
        {"4294967296", std::nullopt},  // 2^32, which cut to an int reads as 0
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"2147483647", std::numeric_limits<int>::max()},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"41", 41},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        Sql(file,
            "INSERT INTO preference VALUES ('k" + std::to_string(i) + "', 'int', " + cases[i].stored + ")");
    const SqlitePreferenceStore::Values all = store->ReadAll();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.stored);
        const std::string key = "k" + std::to_string(i);
        EXPECT_EQ(store->GetInt(key, kDefault), c.read.value_or(kDefault));
        const auto listed = all.find(key);
        if (!c.read) {
            EXPECT_EQ(listed, all.end());
        } else {
            ASSERT_NE(listed, all.end());
            EXPECT_EQ(std::get<int>(listed->second), *c.read);
        }
    }
}

// A write reaches the log at once; only a save (or closing the store) carries it into the
// database file and syncs it, and then the file alone holds it: a copy of the file without its
// log has it.
TEST(SqlitePreferenceStoreFile, SaveAndClosingLeaveEveryWriteInTheDatabaseFileItself) {
    for (const bool closing : {false, true}) {
        SCOPED_TRACE(closing ? "closing" : "Save");
        TempFolder folder;
        const fs::path file = folder / "preferences.sqlite3";
        const fs::path copy = folder / "copy.sqlite3";
        const auto fileAlone = [&](const std::string& sql) {
            // copy_file fails if the target exists, and a log left from the earlier copy would be
            // applied to the new one, so all three names are cleared first.
            for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(copy.string() + suffix);
            fs::copy_file(file, copy);
            return Sql(copy, sql);
        };
        auto store = OpenStore(file);
        store->SetInt("LEVEL_START", 3);
        store->SetFloat("MUSIC", 0.0f);
        // The count is 0 and not an error: the table is already in the file, while the two rows
        // are not.
        EXPECT_EQ(fileAlone("SELECT count(*) FROM preference"), "0\n") << "the writes are in the log";
        if (closing)
            store.reset();
        else
            store->Save();
        // The value column shows the stored types: the int reads back as 3 and the float as 0.0,
        // which an integer 0 would not.
        EXPECT_EQ(fileAlone("SELECT key, kind, value FROM preference ORDER BY key"),
                  "LEVEL_START|int|3\nMUSIC|float|0.0\n");
    }
}

// ---------------------------------------------------------------------------------------------
// Other processes

// In a child process: writes numbered keys of the round until it is killed, reporting each
// write through `reports` once the store has returned from it.
[[noreturn]] void WriteUntilKilled(const fs::path& file, int round, int reports) {
    std::string error;
    auto store = SqlitePreferenceStore::Open(file, error);
    // _exit and not exit: the child is a copy of the test process and must not run its exit
    // handlers or flush its buffered output a second time. The code tells the parent which step
    // failed.
    if (!store) _exit(3);
    for (std::int32_t i = 0;; ++i) {
        store->SetInt("round " + std::to_string(round) + " write " + std::to_string(i), i);
        // The report follows the write, so a number the parent has read stands for a SetInt that
        // returned. A few bytes go through a pipe in one piece, so the kill cannot leave half a
        // number.
        if (write(reports, &i, sizeof i) != sizeof i) _exit(4);
    }
}

TEST(SqlitePreferenceStoreProcesses, AKilledWriterLosesNoWriteThatHadReturned) {
    TempFolder folder;
    const fs::path file = folder / "preferences.sqlite3";
    // The fixed seed gives the same kill points on each run. A draw of 0 kills the child without
    // waiting for any report, possibly before it has opened the store.
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> writesBeforeTheKill(0, 250);
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int wanted = writesBeforeTheKill(random);
        int reports[2];
        ASSERT_EQ(pipe(reports), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(reports[0]);
            WriteUntilKilled(file, round, reports[1]);
        }
        // While the parent held this end open, read would wait forever for a child that had died
        // early; with it closed, read returns 0 and the loop ends.
        close(reports[1]);
        int reported = 0;
        // The numbers must come as 0, 1, 2 without a gap. The child may get further than wanted
        // before the kill lands; those writes are not checked, since nobody was told of them.
        for (std::int32_t n = 0; reported < wanted && read(reports[0], &n, sizeof n) == sizeof n; ++reported)
            ASSERT_EQ(n, reported);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(reports[0]);
        // A child that stopped by itself, with 3 or 4, would make the round prove nothing about
        // kills.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself with status " << WEXITSTATUS(status);
        ASSERT_EQ(reported, wanted);

        EXPECT_EQ(Sql(file, "PRAGMA integrity_check"), "ok\n");
        // The store lives for one round and is closed before the next fork, because an SQLite
        // connection must not be carried into a child process.
        auto store = OpenStore(file);
        ASSERT_NE(store, nullptr);
        for (int i = 0; i < reported; ++i)
            ASSERT_EQ(store->GetInt("round " + std::to_string(round) + " write " + std::to_string(i), -1), i);
    }
    // All 100 rounds share one file, so this also shows that no kill left a state that the next
    // open took for a broken store.
    EXPECT_TRUE(SetAside(folder.path()).empty());
}

// The writes of one of two games on the store, in a child process; it exits with the status
// below once every one of them reads back.
constexpr int kWroteEverything = 0;
constexpr int kWroteEverythingAfterBeingTurnedAway = 6;

[[noreturn]] void WriteBesideAnother(const fs::path& file, int writer, int writes) {
    std::string error;
    auto store = SqlitePreferenceStore::Open(file, error);
    if (!store) _exit(3);
    for (int i = 0; i < writes; ++i) {
        const std::string key = "writer " + std::to_string(writer) + " key " + std::to_string(i);
        store->SetInt(key, i);
        store->SetInt("last writer", writer);
        if (store->GetInt(key, -1) != i) _exit(4);
    }
    store.reset();
    _exit(LockMeeting::turnedAway() ? kWroteEverythingAfterBeingTurnedAway : kWroteEverything);
}

// Two games start on a new file together and write over each other: neither loses a write, and
// the file stays whole. Both are brought to where they switch the new file to the log at once
// (LockMeeting): the lock cycle SQLite breaks by turning one away then happens at every run.
TEST(SqlitePreferenceStoreProcesses, TwoWritingAtOnceLoseNothing) {
    TempFolder folder;
    const fs::path file = folder / "preferences.sqlite3";
    constexpr int kWrites = 400;
    int arrived[2][2];
    int release[2][2];  // one pipe a meeting
    for (auto& meeting : release) ASSERT_EQ(pipe(meeting), 0);
    for (auto& writer : arrived) ASSERT_EQ(pipe(writer), 0);
    std::vector<pid_t> writers;
    for (int writer = 0; writer < 2; ++writer) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Only the write end of its own pipe stays open, so that the parent reads the end of
            // that pipe when the writer goes on, or ends, without meeting the other.
            for (int i = 0; i < 2; ++i) {
                close(release[i][1]);
                close(arrived[i][0]);
                if (i != writer) close(arrived[i][1]);
            }
            LockMeeting::Install(arrived[writer][1], release[0][0], release[1][0]);
            WriteBesideAnother(file, writer, kWrites);
        }
        writers.push_back(child);
    }
    for (int i = 0; i < 2; ++i) {
        close(release[i][0]);
        close(arrived[i][1]);
    }
    const char* const meetings[] = {"before reading again", "in the switch to the log"};
    for (int meeting = 0; meeting < 2; ++meeting) {
        for (int writer = 0; writer < 2; ++writer) {
            char here = 0;
            EXPECT_EQ(read(arrived[writer][0], &here, 1), 1)
                << "writer " << writer << " went on without meeting the other " << meetings[meeting];
        }
        close(release[meeting][1]);
    }
    for (int writer = 0; writer < 2; ++writer) close(arrived[writer][0]);
    std::vector<int> statuses;
    for (const pid_t writer : writers) {
        int status = -1;
        waitpid(writer, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        statuses.push_back(WEXITSTATUS(status));
    }
    std::sort(statuses.begin(), statuses.end());
    EXPECT_EQ(statuses, (std::vector<int>{kWroteEverything, kWroteEverythingAfterBeingTurnedAway}))
        << "one of the two is turned away, opens again and writes everything";

    EXPECT_EQ(Sql(file, "PRAGMA integrity_check"), "ok\n");
    auto store = OpenStore(file);
    ASSERT_NE(store, nullptr);
    for (int writer = 0; writer < 2; ++writer)
        for (int i = 0; i < kWrites; ++i)
            ASSERT_EQ(store->GetInt("writer " + std::to_string(writer) + " key " + std::to_string(i), -1), i);
    EXPECT_TRUE(store->HasKey("last writer"));
    EXPECT_TRUE(SetAside(folder.path()).empty());
}

}  // namespace
