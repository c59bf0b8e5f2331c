#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "backends/desktop/SqliteStatement.h"
#include "backends/desktop/UnwrittenPreferences.h"
#include "platform/Preferences.h"

struct sqlite3;

namespace desktop {

// The desktop game's preference store: one SQLite file, in WAL mode. Every write and delete is
// its own transaction, committed before the call returns, so a process killed at any moment
// loses nothing it was told was written; Save (and closing the store) also puts it on the disk
// against a power cut. Values keep the type they were written with: reading a key with another
// type gives the default, as in the headless store. Other processes may use the same file at
// the same time: readers go on beside one writer, and a writer waits its turn. A write that
// cannot reach the file (the disk full) is held in memory: reads give what the game last wrote,
// and every value held goes to the file with the next write that works, or at Save.
class SqlitePreferenceStore final : public platform::PreferenceStore {
public:
    using Value = std::variant<int, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    // The file's usual name in the game's data folder.
    static constexpr std::string_view kFileName = "preferences.sqlite3";

    // Opens the store kept in `file`, creating the file if there is none. A file that cannot be
    // read as this game's store (damaged, another program's database, another version's, a log
    // left without its database) is moved aside with the date and time in its name, with one
    // line on stderr, and the store starts on the defaults. Null, with `error`, when no store can
    // be kept there at all.
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& file, std::string& error);

    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;
    ~SqlitePreferenceStore() override;

    int GetInt(std::string_view key, int defaultValue) const override;
    void SetInt(std::string_view key, int value) override;
    float GetFloat(std::string_view key, float defaultValue) const override;
    void SetFloat(std::string_view key, float value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void Save() override;
    std::size_t Unwritten() const override { return unwritten_.size(); }

    // Everything the file holds, by key, with the changes it could not be given yet.
    Values ReadAll() const;

private:
    struct Close {
        void operator()(sqlite3* db) const;
    };
    using Connection = std::unique_ptr<sqlite3, Close>;

    using Change = UnwrittenPreferences::Change;

    SqlitePreferenceStore(std::filesystem::path file, Connection db);
    bool PrepareStatements();
    // Writes `key`'s change to the file, and with it every change held; holds it when it fails.
    void Keep(std::string_view key, Change change);
    // What `more` writes, after the changes held when there are any: all in the file and none
    // held any more, or none in the file and false with SQLite's reason.
    template <class More>
    bool WriteWithHeld(More more, std::string& why);
    // The changes held, then what `more` writes, in one transaction.
    template <class More>
    bool WriteHeld(More more, std::string& why);
    // One statement, outside any transaction a transaction of its own.
    bool Apply(std::string_view key, const Change& change);
    bool Checkpoint(int mode);
    // One line on stderr: nothing is thrown at the player, and the game plays on.
    void Complain(std::string_view what, std::string_view key) const;

    std::filesystem::path file_;
    Connection db_;
    // Declared after the connection, so they are finalized before it closes.
    SqliteStatement read_;
    SqliteStatement has_;
    SqliteStatement write_;
    SqliteStatement delete_;
    SqliteStatement all_;
    UnwrittenPreferences unwritten_;
};

}  // namespace desktop
