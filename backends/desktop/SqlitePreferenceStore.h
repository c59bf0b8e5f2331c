#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "backends/desktop/SqliteStatement.h"
#include "platform/Preferences.h"

struct sqlite3;

namespace desktop {

// The desktop game's preference store: one SQLite file, in WAL mode. Every write and delete is
// its own transaction, committed before the call returns, so a process killed at any moment
// loses nothing it was told was written; Save (and closing the store) also puts it on the disk
// against a power cut. Values keep the type they were written with: reading a key with another
// type gives the default, as in the headless store. Other processes may use the same file at
// the same time: readers go on beside one writer, and a writer waits its turn.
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

    // Everything the file holds, by key.
    Values ReadAll() const;

private:
    struct Close {
        void operator()(sqlite3* db) const;
    };
    using Connection = std::unique_ptr<sqlite3, Close>;

    SqlitePreferenceStore(std::filesystem::path file, Connection db);
    bool PrepareStatements();
    template <class BindValue>
    void Write(std::string_view key, std::string_view kind, BindValue bindValue);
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
};

}  // namespace desktop
