#include "backends/sdl2/RasterFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl2/RasterPrefetch.h"
#include "tests/support/Fifo.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Files(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    return files;
}

// Each pixel is one more than the one before it, so a shifted or swapped row shows up. The seed
// moves the starting value, with unsigned wraparound, so rasters of one size with seeds 1 and 2
// differ at every pixel.
sdl2::Surface Raster(int w, int h, Uint32 seed) {
    sdl2::Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) row[x] = seed * 2654435761u + static_cast<Uint32>(y * w + x);
    }
    return s;
}

// Compares row by row over width times 4 bytes, leaving out any padding, since the two pitches may
// differ.
bool SamePixels(const SDL_Surface& a, const SDL_Surface& b) {
    if (a.w != b.w || a.h != b.h || a.format->format != b.format->format) return false;
    for (int y = 0; y < a.h; ++y)
        if (std::memcmp(static_cast<const Uint8*>(a.pixels) + y * a.pitch,
                        static_cast<const Uint8*>(b.pixels) + y * b.pitch,
                        static_cast<std::size_t>(a.w) * 4) != 0)
            return false;
    return true;
}

const std::vector<char> kSvg{'<', 's', 'v', 'g', '/', '>'};

// A raster comes back as it was written, for the same picture at the same size only; another
// size of the picture replaces it, and another picture keeps its own.
TEST(RasterFolderTest, ReadsBackWhatItKeptForThatPictureAndSize) {
    const TempFolder folder;
    const sdl2::RasterFolder rasters(folder.path());
    const std::vector<char> other{'<', 's', 'v', 'g', ' ', '/', '>'};
    EXPECT_EQ(rasters.Read(kSvg, 30, 20), nullptr) << "nothing kept yet";
    const sdl2::Surface kept = Raster(30, 20, 1);
    rasters.Write(kSvg, *kept);
    rasters.Write(other, *Raster(30, 20, 2));
    const sdl2::Surface read = rasters.Read(kSvg, 30, 20);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(SamePixels(*read, *kept));
    EXPECT_EQ(rasters.Read(kSvg, 20, 30), nullptr) << "another size";

    rasters.Write(kSvg, *Raster(40, 25, 3));
    EXPECT_EQ(rasters.Read(kSvg, 30, 20), nullptr) << "the older size let go";
    EXPECT_NE(rasters.Read(kSvg, 40, 25), nullptr);
    EXPECT_NE(rasters.Read(other, 30, 20), nullptr) << "another picture's raster kept";
    EXPECT_EQ(Files(folder.path()).size(), 2u);
}

// A file cut short (a game killed while writing, a full disk) or grown is not read as a raster,
// and goes: the picture is drawn and kept again.
TEST(RasterFolderTest, AFileThatIsNotWholeIsIgnoredAndDeleted) {
    const TempFolder folder;
    const sdl2::RasterFolder rasters(folder.path());
    rasters.Write(kSvg, *Raster(16, 16, 4));
    ASSERT_EQ(Files(folder.path()).size(), 1u);
    const fs::path file = Files(folder.path()).front();
    const auto size = fs::file_size(file);
    struct Case {
        const char* name;
        std::uintmax_t size;
    };
    for (const Case& c :
         {Case{"short", size - 1}, Case{"long", size + 4}, Case{"a header alone", 20}, Case{"empty", 0}}) {
        SCOPED_TRACE(c.name);
        rasters.Write(kSvg, *Raster(16, 16, 4));
        fs::resize_file(file, c.size);
        EXPECT_EQ(rasters.Read(kSvg, 16, 16), nullptr);
        EXPECT_FALSE(fs::exists(file));
    }
}

// The file's header is taken only as the game writes it: any one bit of it flipped (the magic,
// the version, the sizes, the pixel format) and the file is refused and deleted. A format with
// fewer bytes a pixel once made the rows land past the end of the surface.
TEST(RasterFolderTest, AnyBitOfTheHeaderFlippedIsRefused) {
    const TempFolder folder;
    const sdl2::RasterFolder rasters(folder.path());
    constexpr int kHeaderBytes = 20;
    for (int bit = 0; bit < kHeaderBytes * 8; ++bit) {
        SCOPED_TRACE("bit " + std::to_string(bit));
        rasters.Write(kSvg, *Raster(12, 8, 5));
        const fs::path file = Files(folder.path()).front();
        std::string bytes = TempFolder::Read(file);
        ASSERT_EQ(bytes.size(), kHeaderBytes + 12u * 8u * 4u);
        bytes[static_cast<std::size_t>(bit / 8)] =
            static_cast<char>(bytes[static_cast<std::size_t>(bit / 8)] ^ (1 << (bit % 8)));
        TempFolder::Write(file, bytes);
        EXPECT_EQ(rasters.Read(kSvg, 12, 8), nullptr);
        EXPECT_FALSE(fs::exists(file));
    }
}

// What Decode takes is exactly what Encode makes, at the size asked for and no other; sizes the
// game never draws at are not read at all, and rasters in another pixel format are not kept.
TEST(RasterFolderTest, DecodesOnlyWhatItEncodesAtTheSizeAskedFor) {
    const sdl2::Surface raster = Raster(7, 3, 6);
    const std::string bytes = sdl2::RasterFolder::Encode(*raster);
    const sdl2::Surface decoded = sdl2::RasterFolder::Decode(bytes, 7, 3);
    ASSERT_NE(decoded, nullptr);
    EXPECT_TRUE(SamePixels(*decoded, *raster));
    EXPECT_EQ(sdl2::RasterFolder::Decode(bytes, 3, 7), nullptr) << "width and height swapped";
    EXPECT_EQ(sdl2::RasterFolder::Decode(bytes, 7, 2), nullptr) << "fewer rows";
    EXPECT_EQ(sdl2::RasterFolder::Decode(bytes.substr(0, bytes.size() - 4), 7, 3), nullptr);

    const int largest = sdl2::RasterFolder::kLargestSide;
    for (const auto& [w, h] :
         {std::pair{0, 3}, std::pair{7, -1}, std::pair{largest + 1, 1}, std::pair{1, largest + 1}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        EXPECT_EQ(sdl2::RasterFolder::Decode(bytes, w, h), nullptr);
    }

    const sdl2::Surface argb(SDL_CreateRGBSurfaceWithFormat(0, 7, 3, 32, SDL_PIXELFORMAT_ARGB8888));
    EXPECT_TRUE(sdl2::RasterFolder::Encode(*argb).empty());
}

// The rasters a launch kept, read ahead by the next one, serve its first reads exactly as the
// files would, each once; a file that reads as no raster is not read ahead, and is still refused
// and deleted when its picture is asked for, and names that are no raster's are left alone.
TEST(RasterFolderTest, RastersReadAheadServeTheReadsAsTheirFilesWould) {
    const TempFolder folder;
    const std::vector<char> other{'<', 's', 'v', 'g', ' ', '/', '>'};
    const std::vector<char> cut{'<', 's', 'v', 'g', '\n', '/', '>'};
    {
        const sdl2::RasterFolder writer(folder.path());
        writer.Write(kSvg, *Raster(30, 20, 1));
        writer.Write(other, *Raster(9, 4, 2));
        writer.Write(cut, *Raster(8, 8, 3));
    }
    fs::path cutFile;
    for (const fs::path& file : Files(folder.path()))
        if (file.filename().string().ends_with("-8x8.raster")) cutFile = file;
    ASSERT_FALSE(cutFile.empty());
    fs::resize_file(cutFile, fs::file_size(cutFile) - 1);
    TempFolder::Write(folder.path() / "notes-1x1.raster.txt", "not a raster");
    TempFolder::Write(folder.path() / "0-0x0.raster", "");

    const auto prefetch = std::make_shared<sdl2::RasterPrefetch>(folder.path());
    const sdl2::RasterFolder rasters(folder.path(), prefetch);
    // Gone from the disk once read ahead (a take waits for the reading), the read-ahead copy still
    // serves the first read, and only that one.
    EXPECT_EQ(prefetch->Take(folder.path() / "none.raster"), nullptr);
    for (const fs::path& file : Files(folder.path()))
        if (file.filename().string().ends_with("-30x20.raster")) fs::remove(file);
    const sdl2::Surface first = rasters.Read(kSvg, 30, 20);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(SamePixels(*first, *Raster(30, 20, 1)));
    EXPECT_EQ(rasters.Read(kSvg, 30, 20), nullptr) << "taken once, then read from the disk";
    EXPECT_EQ(rasters.Read(other, 4, 9), nullptr) << "another size";

    EXPECT_EQ(rasters.Read(cut, 8, 8), nullptr);
    EXPECT_FALSE(fs::exists(cutFile)) << "refused and deleted as without the read-ahead";
    EXPECT_TRUE(fs::exists(folder.path() / "notes-1x1.raster.txt"));

    prefetch->Clear();
    EXPECT_EQ(prefetch->Take(folder.path() / "anything.raster"), nullptr);
    const sdl2::Surface otherRead = rasters.Read(other, 9, 4);
    ASSERT_NE(otherRead, nullptr) << "let go of, the read-ahead leaves the files to be read";
    EXPECT_TRUE(SamePixels(*otherRead, *Raster(9, 4, 2)));
}

// A folder that is not there, or is a file, is read ahead as empty, and reads as before.
TEST(RasterFolderTest, NoFolderToReadAheadIsNoRasters) {
    const TempFolder folder;
    TempFolder::Write(folder.path() / "plain", "a file");
    for (const fs::path& missing : {folder.path() / "none", folder.path() / "plain"}) {
        SCOPED_TRACE(missing.string());
        const sdl2::RasterFolder rasters(missing, std::make_shared<sdl2::RasterPrefetch>(missing));
        EXPECT_EQ(rasters.Read(kSvg, 30, 20), nullptr);
    }
}

// A FIFO or a directory where a raster belongs is no raster: refused at once, never waited on, and
// the FIFO goes so that the raster drawn now can take its place.
TEST(RasterFolderTest, WhatIsNoRegularFileIsNoRaster) {
    const TempFolder folder;
    const sdl2::RasterFolder rasters(folder.path());
    rasters.Write(kSvg, *Raster(10, 10, 7));
    const fs::path file = Files(folder.path()).front();

    fs::remove(file);
    const Fifo fifo(file);
    EXPECT_EQ(fifo.WithoutHanging([&] { return rasters.Read(kSvg, 10, 10); }), nullptr);
    EXPECT_FALSE(fs::exists(file));
    rasters.Write(kSvg, *Raster(10, 10, 7));
    EXPECT_NE(rasters.Read(kSvg, 10, 10), nullptr) << "kept again";

    fs::remove(file);
    fs::create_directories(file / "inside");
    EXPECT_EQ(rasters.Read(kSvg, 10, 10), nullptr);
}

// Two games on one data folder each write their own part file. Writing never removes another
// game's part file, whatever size it is for, nor the raster another has just renamed into place;
// only a part file left untouched for long (by a game killed while writing) goes.
TEST(RasterFolderTest, LeavesOtherGamesPartFilesAlone) {
    const TempFolder folder;
    const sdl2::RasterFolder rasters(folder.path());
    rasters.Write(kSvg, *Raster(10, 10, 8));
    const fs::path file = Files(folder.path()).front();
    const std::string stem = file.filename().string();
    const std::string prefix = stem.substr(0, stem.find('-') + 1);
    const fs::path sameSize = folder / (stem + ".999999-0.part");
    const fs::path otherSize = folder / (prefix + "20x20.raster.999998-3.part");
    const fs::path leftBehind = folder / (prefix + "20x20.raster.999997-0.part");
    for (const fs::path& part : {sameSize, otherSize, leftBehind}) TempFolder::Write(part, "partly written");
    fs::last_write_time(leftBehind, fs::file_time_type::clock::now() - std::chrono::hours(2));

    rasters.Write(kSvg, *Raster(10, 10, 9));
    EXPECT_TRUE(fs::exists(sameSize));
    EXPECT_TRUE(fs::exists(otherSize));
    EXPECT_FALSE(fs::exists(leftBehind));
    const sdl2::Surface read = rasters.Read(kSvg, 10, 10);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(SamePixels(*read, *Raster(10, 10, 9)));
    for (const fs::path& f : Files(folder.path()))
        EXPECT_TRUE(f == file || f == sameSize || f == otherSize) << f << " left behind";
}

// Two games writing and reading the same picture's raster at once: each finds the raster whole
// after every write of its own. They once shared one part file, and one's clean-up removed the
// raster the other had just renamed into place.
TEST(RasterFolderTest, TwoGamesWritingAtOnceEachReadTheirRasterBack) {
    const TempFolder folder;
    const sdl2::Surface raster = Raster(64, 64, 11);
    constexpr int kWrites = 200;
    std::vector<pid_t> games;
    for (int game = 0; game < 2; ++game) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const sdl2::RasterFolder rasters(folder.path());
            int lost = 0;
            for (int i = 0; i < kWrites; ++i) {
                rasters.Write(kSvg, *raster);
                const sdl2::Surface read = rasters.Read(kSvg, 64, 64);
                lost += read && SamePixels(*read, *raster) ? 0 : 1;
            }
            _exit(lost == 0 ? 0 : 1);
        }
        games.push_back(pid);
    }
    for (const pid_t game : games) {
        int status = 0;
        ASSERT_EQ(waitpid(game, &status, 0), game);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a game lost its raster";
    }
    ASSERT_EQ(Files(folder.path()).size(), 1u) << "no part file left behind";
}

}  // namespace
