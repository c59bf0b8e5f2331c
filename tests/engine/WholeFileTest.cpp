// The one way the game reads a named file whole: only a regular file, and only up to a limit, so
// that a directory, a FIFO or a device where a file belongs is "cannot be read" rather than an
// empty file, a wait for ever or the whole memory.
#include "engine/WholeFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/Fifo.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::WholeFile;

TEST(WholeFile, ReadsARegularFileWholeAndRefusesEveryOtherKind) {
    // Every byte as it is: line ends, and a zero byte with more after it.
    const std::string text("line\r\nline\n\0after", 18);
    const TempFolder folder;
    TempFolder::Write(folder / "text", text);
    TempFolder::Write(folder / "empty", "");
    fs::create_directory(folder / "directory");
    fs::create_symlink(folder / "text", folder / "link");
    fs::create_directory_symlink(folder / "directory", folder / "directory-link");
    const Fifo fifo(folder / "fifo");
    struct Case {
        const char* name;
        fs::path path;
        std::optional<std::string> bytes;  // none: refused
    };
    const std::vector<Case> cases = {
        {"a regular file", folder / "text", text},
        {"an empty file", folder / "empty", ""},
        {"a link to a regular file", folder / "link", text},
        {"missing", folder / "missing", std::nullopt},
        {"a directory", folder / "directory", std::nullopt},
        {"a link to a directory", folder / "directory-link", std::nullopt},
        {"a FIFO", fifo.path(), std::nullopt},
        {"a device that never ends", "/dev/zero", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const std::optional<std::string> bytes =
            fifo.WithoutHanging([&] { return WholeFile::Read(c.path, error); });
        EXPECT_EQ(bytes, c.bytes);
        EXPECT_EQ(error, c.bytes ? "" : c.path.string() + ": cannot be read");
    }
}

// A file at the limit is read; one byte more is refused, with the limit in the error.
TEST(WholeFile, RefusesAFileLargerThanItsLimit) {
    const TempFolder folder;
    const fs::path file = folder / "large";
    struct Case {
        std::uintmax_t size;
        std::optional<std::uintmax_t> largest;  // none: the usual limit
        const char* error;                      // "": read
    };
    const std::vector<Case> cases = {
        {WholeFile::kLargest, std::nullopt, ""},
        {WholeFile::kLargest + 1, std::nullopt, ": cannot be read: larger than 16 MiB"},
        {10, 10, ""},
        {11, 10, ": cannot be read: larger than 10 bytes"},
        {0, 0, ""},
        {1, 0, ": cannot be read: larger than 0 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes");
        TempFolder::Write(file, "");
        fs::resize_file(file, c.size);
        std::string error;
        const std::optional<std::string> bytes =
            c.largest ? WholeFile::Read(file, error, *c.largest) : WholeFile::Read(file, error);
        if (*c.error == '\0') {
            ASSERT_TRUE(bytes) << error;
            EXPECT_EQ(bytes->size(), c.size);
        } else {
            EXPECT_FALSE(bytes);
            EXPECT_EQ(error, file.string() + c.error);
        }
    }
}

}  // namespace
