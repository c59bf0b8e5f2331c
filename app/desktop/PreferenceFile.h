#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "backends/desktop/FolderLock.h"

namespace headless {
class MemoryPreferenceStore;
}

// A run's preferences kept in the desktop game's store file: the preferences in memory start
// from what the file holds (made if missing) and every write reaches the file before it returns.
// The folder that holds the file is the run's while this object lives, as the data folder is the
// window game's (desktop::FolderLock): a run on the player's own store and the game, or two runs
// on one folder, never write over each other.
class PreferenceFile {
public:
    // None, with `error`, when another game or run holds the file's folder, or it cannot be locked.
    static std::optional<PreferenceFile> Claim(const std::filesystem::path& file, std::string& error);

    // False, with `error`, when the file cannot be opened as a store.
    bool Keep(headless::MemoryPreferenceStore& preferences, std::string& error) const;

private:
    PreferenceFile(std::filesystem::path file, desktop::FolderLock lock)
        : file_(std::move(file)), lock_(std::move(lock)) {}

    std::filesystem::path file_;
    desktop::FolderLock lock_;
};
