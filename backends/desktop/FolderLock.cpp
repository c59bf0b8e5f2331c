#include "backends/desktop/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <tuple>
#include <utility>

namespace desktop {

namespace {

std::string Failure(const std::filesystem::path& file, std::string_view why) {
    return file.string() + ": cannot be locked: " + std::string(why);
}

// The holder wrote its process id and a line break when it took the lock; one that has not
// written them yet goes unnamed.
std::string Holder(int fd) {
    char text[24] = {};
    if (pread(fd, text, sizeof text - 1, 0) <= 0) return "";
    const std::string_view written(text);
    const std::size_t digits = written.find_first_not_of("0123456789");
    if (digits == 0 || digits == std::string_view::npos || written[digits] != '\n') return "";
    return " (process " + std::string(written.substr(0, digits)) + ")";
}

// Only names the holder in another game's line: a lock whose id could not be written still
// keeps the folder.
void NameHolder(int fd) {
    if (ftruncate(fd, 0) == 0) dprintf(fd, "%ld\n", static_cast<long>(getpid()));
}

// Zero once the lock is this process's, or why not (EWOULDBLOCK: another holds it).
int LockExclusively(int fd) {
    struct stat found {};
    if (fstat(fd, &found) != 0) return errno;
    // A pipe or a device in its place could be "locked" without excluding anyone.
    if (!S_ISREG(found.st_mode)) return EINVAL;
    int locked = 0;
    do {
        locked = flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    return locked == 0 ? 0 : errno;
}

}  // namespace

std::optional<FolderLock> FolderLock::Take(const std::filesystem::path& folder, std::string& error) {
    const std::filesystem::path file = folder / kFileName;
    // Close-on-exec: a program the game starts must not hold the folder after the game quits.
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        error = Failure(file, std::strerror(errno));
        return std::nullopt;
    }
    if (const int failed = LockExclusively(fd); failed != 0) {
        if (failed == EWOULDBLOCK)
            error = "the game is already running with the folder " + folder.string() + Holder(fd);
        else
            error = Failure(file, failed == EINVAL ? "it is not a file" : std::strerror(failed));
        close(fd);
        return std::nullopt;
    }
    NameHolder(fd);
    return FolderLock(fd);
}

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FolderLock::~FolderLock() {
    Release();
}

// Closing the file's only descriptor releases the lock. The id goes first, so that a lock some
// other program takes later is never said to be this game's; a file that keeps it anyway gets
// the next game's id over it.
void FolderLock::Release() {
    if (fd_ < 0) return;
    std::ignore = ftruncate(fd_, 0);
    close(std::exchange(fd_, -1));
}

}  // namespace desktop
