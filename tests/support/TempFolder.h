#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

// A folder of the running test's own for the files it writes, never the player's real data
// folder. Every one lies in the folder of the test process, made at its first use under
// GoogleTest's temporary folder, named with the process id and made unique by mkdtemp: two copies
// of the suite on one machine, and the tests of one copy that ctest runs side by side, never
// write the same file. A test's folder goes when the test passes, the process's folder when every
// test of the process passed; after a failure both stay, to see what the test wrote.
class TempFolder {
public:
    // A fresh folder named after `name`: the name says whose folder is left after a failure.
    explicit TempFolder(std::string_view name = "test") : path_(MakeUnique(Process() / name)) {}
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        if (::testing::Test::HasFailure()) {
            std::fprintf(stderr, "TempFolder: the failed test's files are kept in %s\n", path_.c_str());
            return;
        }
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // The test process's folder, for files that live as long as the process: removed at its end
    // when every test passed.
    static const std::filesystem::path& Process() {
        static const ProcessFolder folder;
        return folder.path;
    }

    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void Write(const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }

private:
    struct ProcessFolder {
        const std::filesystem::path path = MakeUnique(std::filesystem::path(::testing::TempDir()) /
                                                      ("bubbletea-" + std::to_string(getpid())));
        ProcessFolder() = default;
        ProcessFolder(const ProcessFolder&) = delete;
        ProcessFolder& operator=(const ProcessFolder&) = delete;
        // Runs as the process exits, after the last test; GoogleTest's record of them outlives it.
        ~ProcessFolder() {
            if (!::testing::UnitTest::GetInstance()->Passed()) return;
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };

    static std::filesystem::path MakeUnique(const std::filesystem::path& stem) {
        std::string pattern = stem.string() + "-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
        return pattern;
    }

    std::filesystem::path path_;
};
