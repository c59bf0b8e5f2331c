/*
 * Mounts a size-limited tmpfs for tests, fills it with one filler file until a write fails, and
 * gives the room back by removing that file.
 */
#include "tests/desktop/SmallTmpfs.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

constexpr const char* kFiller = "filler";

}  // namespace

SmallTmpfs::SmallTmpfs(std::size_t bytes) : mountPoint_(folder_ / "disk") {
    std::filesystem::create_directory(mountPoint_);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    mounted_ = ::mount("tmpfs", mountPoint_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    if (!mounted_)
        why_ = std::string("a small tmpfs cannot be mounted here (") + std::strerror(errno) +
               "; the test needs root)";
}

SmallTmpfs::~SmallTmpfs() {
    // Detached, so that a file a failed test left open cannot keep the mount.
    if (mounted_) ::umount2(mountPoint_.c_str(), MNT_DETACH);
}

bool SmallTmpfs::Fill() {
    const int fd = ::open((mountPoint_ / kFiller).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const std::vector<char> block(4096, 'f');
    ssize_t written = 0;
    // A short write still returns a positive count, so the loop goes on until nothing more fits.
    do written = ::write(fd, block.data(), block.size());
    while (written > 0);
    // errno is read before close, which may change it; a stop for any reason other than ENOSPC
    // does not count as full.
    const bool full = written < 0 && errno == ENOSPC;
    ::close(fd);
    return full;
}

void SmallTmpfs::Free() {
    std::filesystem::remove(mountPoint_ / kFiller);
}
