#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "tests/support/TempFolder.h"

// A small tmpfs of the test's own, mounted on a folder of its own and unmounted when the test is
// done, to fill up as a player's disk fills. Mounting needs root: where it is refused, mounted()
// is false and why() says why, for the test to skip with.
class SmallTmpfs {
public:
    explicit SmallTmpfs(std::size_t bytes);
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;
    ~SmallTmpfs();

    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    const std::filesystem::path& path() const { return mountPoint_; }

    // Takes every byte left with a file of filler; false when the disk still had room after it.
    bool Fill();
    // Gives the filler's bytes back.
    void Free();

private:
    TempFolder folder_;
    std::filesystem::path mountPoint_;
    bool mounted_ = false;
    std::string why_;
};
