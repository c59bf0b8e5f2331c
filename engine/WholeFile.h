#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Reads a named file whole: the resource tree's texts and pictures, the player's files in the
// data folder, a scenario named on the command line. None of them is trusted to be what its name
// says. Only a regular file is read: a directory would read as an empty file, a FIFO would wait
// for a writer for ever and a device such as /dev/zero would never end. And no file is read past
// a size that no file of the game comes near, so a huge or endless one fails with a clear error
// rather than taking all the memory.
class WholeFile {
public:
    // Hundreds of times the largest text or picture the game ships.
    static constexpr std::uintmax_t kLargest = std::uintmax_t{16} << 20u;

    // The bytes of `path`. None, with `error` "<path>: cannot be read", when it is missing, is no
    // regular file or fails to read; with "<path>: cannot be read: larger than <largest>" when it
    // holds more than `largest` bytes.
    static std::optional<std::string> Read(const std::filesystem::path& path, std::string& error,
                                           std::uintmax_t largest = kLargest);
};

}  // namespace engine
