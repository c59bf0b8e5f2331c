#include "engine/WholeFile.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <system_error>

namespace engine {

namespace {

constexpr std::uintmax_t kMebibyte = std::uintmax_t{1} << 20u;

std::string SizeText(std::uintmax_t bytes) {
    if (bytes >= kMebibyte && bytes % kMebibyte == 0) return std::to_string(bytes / kMebibyte) + " MiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

std::optional<std::string> WholeFile::Read(const std::filesystem::path& path, std::string& error,
                                           std::uintmax_t largest) {
    const auto refuse = [&](const std::string& why) -> std::optional<std::string> {
        error = path.string() + ": cannot be read" + why;
        return std::nullopt;
    };
    // Looked at before it is opened: opening a FIFO waits for a writer. Something put in its
    // place between the look and the open can still slip past it, but not by much: a directory
    // fails the read below, and a device runs into the size limit.
    std::error_code failed;
    if (!std::filesystem::is_regular_file(std::filesystem::status(path, failed))) return refuse("");
    std::ifstream in(path, std::ios::binary);
    if (!in) return refuse("");

    std::string bytes;
    const std::uintmax_t size = std::filesystem::file_size(path, failed);
    if (!failed) bytes.reserve(static_cast<std::size_t>(std::min(size, largest) + 1));
    // One byte past the limit tells a file at the limit from a larger one.
    std::array<char, 64 * 1024> chunk{};
    while (in && bytes.size() <= largest) {
        const std::uintmax_t wanted = std::min<std::uintmax_t>(chunk.size(), largest + 1 - bytes.size());
        in.read(chunk.data(), static_cast<std::streamsize>(wanted));
        bytes.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) return refuse("");
    if (bytes.size() > largest) return refuse(": larger than " + SizeText(largest));
    return bytes;
}

}  // namespace engine
