#include "backends/desktop/FileReplacement.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace desktop {

namespace {

// The whole text, through as many writes as the system takes; errno tells why it stopped.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return false;
        // A regular file takes nothing only when its disk has no room left.
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Writes `text` to the temporary file; false with the reason, and `made` when the file was made
// (and so is ours to remove).
bool WriteTemporary(const std::filesystem::path& temporary, std::string_view text, bool& made,
                    std::string& why) {
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    made = fd >= 0;
    if (!made) {
        why = std::strerror(errno);
        return false;
    }
    bool written = WriteAll(fd, text);
    if (!written) why = std::strerror(errno);
    // Some file systems report a write they could not make only when the file closes.
    if (::close(fd) != 0 && written) {
        why = std::strerror(errno);
        written = false;
    }
    return written;
}

}  // namespace

std::filesystem::path FileReplacement::TemporaryOf(const std::filesystem::path& file) {
    std::filesystem::path temporary = file;
    temporary += "." + std::to_string(::getpid()) + ".new";
    return temporary;
}

bool FileReplacement::Write(const std::filesystem::path& file, std::string_view text, std::string& error) {
    const std::filesystem::path temporary = TemporaryOf(file);
    bool made = false;
    std::string why;
    std::error_code failed;
    if (WriteTemporary(temporary, text, made, why)) {
        std::filesystem::rename(temporary, file, failed);
        if (!failed) return true;
        why = failed.message();
    }
    if (made) std::filesystem::remove(temporary, failed);
    error = file.string() + ": cannot be written: " + why;
    return false;
}

}  // namespace desktop
