#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include <benchmark/benchmark.h>

// A folder of one benchmark's own under the system's temporary folder, never the player's data
// folder: named with the process id and made unique by mkdtemp, so that two runs of the
// benchmarks on one machine never share a file, and removed with everything in it when the
// benchmark is done. When it cannot be made the benchmark is skipped, saying why, and `made()`
// is false.
class BenchFolder {
public:
    explicit BenchFolder(benchmark::State& state) {
        std::string pattern = (std::filesystem::temp_directory_path() /
                               ("bubbletea-bench-" + std::to_string(getpid()) + "-XXXXXX"))
                                  .string();
        if (mkdtemp(pattern.data()) == nullptr) {
            state.SkipWithError(("mkdtemp failed for " + pattern).c_str());
            return;
        }
        path_ = pattern;
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    ~BenchFolder() {
        std::error_code ignored;
        if (made()) std::filesystem::remove_all(path_, ignored);
    }

    bool made() const { return !path_.empty(); }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};
