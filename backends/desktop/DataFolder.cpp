/*
 * Chooses the data folder from two environment values, the XDG one before the home folder, and
 * makes it on request. Locate only builds the path; Create is the step that touches the disk.
 */
#include "backends/desktop/DataFolder.h"

#include <cstdlib>
#include <system_error>

namespace desktop {

namespace {

constexpr const char* kFolderName = "bubbletea";

std::optional<std::filesystem::path> Absolute(const char* value) {
    if (value == nullptr || *value == '\0') return std::nullopt;
    std::filesystem::path path(value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

}  // namespace

std::optional<DataFolder> DataFolder::Locate(const char* xdgDataHome, const char* home) {
    if (const auto data = Absolute(xdgDataHome)) return DataFolder(*data / kFolderName);
    if (const auto user = Absolute(home)) return DataFolder(*user / ".local" / "share" / kFolderName);
    return std::nullopt;
}

std::optional<DataFolder> DataFolder::FromEnvironment() {
    return Locate(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

bool DataFolder::Create(std::string& error) const {
    std::error_code failed;
    std::filesystem::create_directories(path_, failed);
    // Something other than a folder may already bear this name, hence the second test. It also
    // resets `failed`, so the message gives a system reason only when there is one.
    if (!failed && std::filesystem::is_directory(path_, failed)) return true;
    error = path_.string() + ": cannot be made a folder" + (failed ? ": " + failed.message() : std::string());
    return false;
}

}  // namespace desktop
