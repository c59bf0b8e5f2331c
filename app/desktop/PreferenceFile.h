#pragma once

#include <filesystem>
#include <string>

namespace headless {
class MemoryPreferenceStore;
}

// A run's preferences kept in the desktop game's store file: the preferences in memory start
// from what the file holds (made if missing) and every write reaches the file before it returns.
class PreferenceFile {
public:
    // False, with `error`, when the file cannot be opened as a store.
    static bool Keep(const std::filesystem::path& file, headless::MemoryPreferenceStore& preferences,
                     std::string& error);
};
