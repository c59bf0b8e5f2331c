/*
 * Opens the store file, loads its contents into the in-memory preferences, then moves the store
 * into them; a failed open returns before the preferences are touched.
 */
#include "app/desktop/PreferenceFile.h"

#include <memory>

#include "backends/desktop/SqlitePreferenceStore.h"
#include "backends/headless/MemoryPreferenceStore.h"

bool PreferenceFile::Keep(const std::filesystem::path& file, headless::MemoryPreferenceStore& preferences,
                          std::string& error) {
    std::unique_ptr<desktop::SqlitePreferenceStore> store = desktop::SqlitePreferenceStore::Open(file, error);
    if (!store) return false;
    preferences.Restore(store->ReadAll());
    preferences.WriteThrough(std::move(store));
    return true;
}
