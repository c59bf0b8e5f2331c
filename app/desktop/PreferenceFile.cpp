#include "app/desktop/PreferenceFile.h"

#include <memory>
#include <system_error>

#include "backends/desktop/SqlitePreferenceStore.h"
#include "backends/headless/MemoryPreferenceStore.h"

namespace {

// The folder of the file itself, through any link to it, so that a run on a link to the
// player's store meets the game that holds the player's folder.
std::filesystem::path FolderOf(const std::filesystem::path& file) {
    std::error_code failed;
    const std::filesystem::path real = std::filesystem::weakly_canonical(file, failed);
    const std::filesystem::path folder = (failed ? file : real).parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

}  // namespace

std::optional<PreferenceFile> PreferenceFile::Claim(const std::filesystem::path& file, std::string& error) {
    std::string why;
    std::optional<desktop::FolderLock> lock = desktop::FolderLock::Take(FolderOf(file), why);
    if (!lock) {
        error = file.string() + ": " + why;
        return std::nullopt;
    }
    return PreferenceFile(file, std::move(*lock));
}

bool PreferenceFile::Keep(headless::MemoryPreferenceStore& preferences, std::string& error) const {
    std::unique_ptr<desktop::SqlitePreferenceStore> store =
        desktop::SqlitePreferenceStore::Open(file_, error);
    if (!store) return false;
    preferences.Restore(store->ReadAll());
    preferences.WriteThrough(std::move(store));
    return true;
}
