#include "backends/desktop/ServiceLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

namespace desktop {

namespace {

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

// ISO 8601 in UTC, to the millisecond: what log readers and jq sort and compare as text.
std::string TimeText(platform::UtcTime t) {
    using namespace std::chrono;
    const auto day = floor<days>(t);
    const year_month_day date{day};
    const hh_mm_ss time{t - day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()), static_cast<int>(time.subseconds().count()));
    return text;
}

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
    std::string line = "{\"time\":";
    AppendJsonString(line, TimeText(clock_()));
    line += ",\"type\":";
    AppendJsonString(line, type);
    line += ",\"fields\":{";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        AppendJsonString(line, fields[i].first);
        line += ':';
        AppendJsonString(line, fields[i].second);
    }
    line += "}}\n";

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
        const bool moved =
            ::stat(file_.c_str(), &named) != 0 || named.st_ino != open.st_ino || named.st_dev != open.st_dev;
        if (moved) {
            Reopen();
            return;
        }
        const auto size = static_cast<std::uintmax_t>(open.st_size);
        if (size == 0 || size + bytes <= rotationBytes_) return;
    }
    std::error_code failed;
    std::filesystem::rename(file_, previous_, failed);
    if (failed) Complain("cannot rotate: " + failed.message());
    Reopen();
}

void ServiceLog::Reopen() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = OpenForAppending(file_);
    if (fd_ < 0) Complain(std::strerror(errno));
}

void ServiceLog::Complain(std::string_view what) {
    if (complained_) return;
    complained_ = true;
    const std::string line = "bubbletea: " + file_.string() + ": the services' log cannot be written (" +
                             std::string(what) + "); the game plays on without it\n";
    std::fputs(line.c_str(), stderr);
}

}  // namespace desktop
