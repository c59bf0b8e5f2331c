#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace desktop {

// The preference changes the store could not write to its file (the disk full, the file locked
// by another game for longer than a write waits), held in memory so that the game plays on with
// them: the store answers reads from them before the file, and writes them all with its next
// write that works. A run of failed writes is said on stderr when it starts and when it ends,
// not once a write: a full disk fails every write of a session, thousands of them.
class UnwrittenPreferences {
public:
    using Value = std::variant<int, float, std::string>;
    // None: the key was deleted.
    using Change = std::optional<Value>;
    using Changes = std::map<std::string, Change, std::less<>>;

    // `file` is the store's, for the lines on stderr.
    explicit UnwrittenPreferences(std::filesystem::path file) : file_(std::move(file)) {}

    bool empty() const { return changes_.empty(); }
    std::size_t size() const { return changes_.size(); }
    const Changes& changes() const { return changes_; }
    // The change held for `key`; null when none is, and the file's value is the key's own.
    const Change* Find(std::string_view key) const;

    // A change of the game's that did not reach the file, for SQLite's reason `why`. The key's
    // last change is the one held.
    void Failed(std::string_view key, Change change, std::string_view why);
    // Every change held is in the file now.
    void Written();
    // The store closes while it still holds changes: they go with the session.
    void Lost() const;

private:
    std::filesystem::path file_;
    Changes changes_;
    // The game's writes that failed since the run of failures began; a change written again
    // while it is held counts each time.
    std::int64_t failedWrites_ = 0;
};

}  // namespace desktop
