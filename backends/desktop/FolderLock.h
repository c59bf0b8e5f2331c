#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace desktop {

// A folder of the player's files kept by one game at a time: an exclusive lock (flock) on a lock
// file in it, held while this object lives. Two games on one folder would otherwise write their
// counters over each other's and remove each other's files. The kernel releases the lock when the
// process ends, however it ends, so a killed game never leaves the folder held. The file itself
// stays; while a game holds it, it holds the game's process id, for the line that names it.
class FolderLock {
public:
    static constexpr std::string_view kFileName = "bubbletea.lock";

    // Takes the lock on `folder`, which must exist. None, with `error`, when another game holds
    // it ("the game is already running with the folder ..., process N") or when no lock can be
    // had there.
    static std::optional<FolderLock> Take(const std::filesystem::path& folder, std::string& error);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    void Release();

    int fd_ = -1;
};

}  // namespace desktop
