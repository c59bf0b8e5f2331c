/*
 * Appends one formatted line per record to a file descriptor held open for the session. Record
 * first calls MakeRoomFor, which checks the file and may rotate or reopen it, and then writes.
 * Failures after Open go to Complain instead of the caller.
 */
#include "backends/desktop/ServiceLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

#include "services/ServiceLogLine.h"

namespace desktop {

namespace {

int OpenForAppending(const std::filesystem::path& file) {
    return ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
}

}  // namespace

std::unique_ptr<ServiceLog> ServiceLog::Open(const std::filesystem::path& folder, Clock clock,
                                             std::string& error, std::uintmax_t rotationBytes) {
    const std::filesystem::path file = folder / kFileName;
    const int fd = OpenForAppending(file);
    if (fd < 0) {
        error = file.string() + ": cannot be written: " + std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<ServiceLog>(new ServiceLog(folder, std::move(clock), rotationBytes, fd));
}

ServiceLog::ServiceLog(std::filesystem::path folder, Clock clock, std::uintmax_t rotationBytes, int fd)
    : file_(folder / kFileName),
      previous_(folder / kPreviousFileName),
      clock_(std::move(clock)),
      rotationBytes_(rotationBytes),
      fd_(fd) {}

ServiceLog::~ServiceLog() {
    if (fd_ >= 0) ::close(fd_);
}

void ServiceLog::Record(std::string_view type, const services::ServiceFields& fields) {
    const std::string line = services::ServiceLogLine::Format(clock_(), type, fields);

    // This can replace fd_, or leave it at -1 when reopening fails; the record is then dropped.
    MakeRoomFor(line.size());
    if (fd_ < 0) return;
    // One write of the whole line: with O_APPEND, two games sharing the folder never interleave
    // their lines.
    const ssize_t written = ::write(fd_, line.data(), line.size());
    if (written != static_cast<ssize_t>(line.size()))
        Complain(written < 0 ? std::strerror(errno) : "the disk took part of a line");
}

void ServiceLog::MakeRoomFor(std::size_t bytes) {
    struct stat open {};
    struct stat named {};
    if (fd_ >= 0 && ::fstat(fd_, &open) == 0) {
        // A descriptor follows its file through a rename, so after another game's rotation this
        // one would still write to the moved file. Comparing inode and device with those now under
        // the name reveals that.
        const bool moved =
            ::stat(file_.c_str(), &named) != 0 || named.st_ino != open.st_ino || named.st_dev != open.st_dev;
        if (moved) {
            Reopen();
            return;
        }
        const auto size = static_cast<std::uintmax_t>(open.st_size);
        // Filling the file exactly is allowed: with a limit of 100 bytes and 90 written, a line of
        // 10 stays and one of 11 rotates. An empty file takes a line of any length, as rotating it
        // would gain no room.
        if (size == 0 || size + bytes <= rotationBytes_) return;
    }
    std::error_code failed;
    std::filesystem::rename(file_, previous_, failed);
    // After a failed rename, Reopen opens the same file again and it grows past the limit.
    if (failed) Complain("cannot rotate: " + failed.message());
    Reopen();
}

void ServiceLog::Reopen() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = OpenForAppending(file_);
    if (fd_ < 0) Complain(std::strerror(errno));
}

void ServiceLog::Complain(std::string_view what) {
    // One flag serves every kind of failure, so only the first is reported.
    if (complained_) return;
    complained_ = true;
    const std::string line = "bubbletea: " + file_.string() + ": the services' log cannot be written (" +
                             std::string(what) + "); the game plays on without it\n";
    std::fputs(line.c_str(), stderr);
}

}  // namespace desktop
