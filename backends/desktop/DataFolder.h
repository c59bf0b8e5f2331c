#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace desktop {

// The folder where the desktop game keeps the player's files (the preference store, the services'
// log, the remote template, the reminders): $XDG_DATA_HOME/bubbletea, or
// ~/.local/share/bubbletea when XDG_DATA_HOME is unset, empty or not an absolute path, as the XDG
// base directory rules ask.
class DataFolder {
public:
    // From the values of XDG_DATA_HOME and HOME (null when unset). None when neither gives an
    // absolute path: a relative one would put the player's progress wherever the game was
    // started from.
    static std::optional<DataFolder> Locate(const char* xdgDataHome, const char* home);
    static std::optional<DataFolder> FromEnvironment();

    // Makes the folder, and the folders above it, when they are missing.
    bool Create(std::string& error) const;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path File(std::string_view name) const { return path_ / name; }

private:
    explicit DataFolder(std::filesystem::path path) : path_(std::move(path)) {}

    std::filesystem::path path_;
};

}  // namespace desktop
