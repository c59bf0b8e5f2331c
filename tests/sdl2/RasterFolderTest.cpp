#include "backends/sdl2/RasterFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace {

struct Folder {
    TempFolder temp;
    std::filesystem::path path = temp.path();
    explicit Folder(const std::string& name) : temp(name) {}
    std::vector<std::filesystem::path> Files() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(path)) files.push_back(entry.path());
        return files;
    }
};

sdl2::Surface Raster(int w, int h, Uint32 seed) {
    sdl2::Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) row[x] = seed * 2654435761u + static_cast<Uint32>(y * w + x);
    }
    return s;
}

bool SamePixels(const SDL_Surface& a, const SDL_Surface& b) {
    if (a.w != b.w || a.h != b.h || a.format->format != b.format->format) return false;
    for (int y = 0; y < a.h; ++y)
        if (std::memcmp(static_cast<const Uint8*>(a.pixels) + y * a.pitch,
                        static_cast<const Uint8*>(b.pixels) + y * b.pitch,
                        static_cast<std::size_t>(a.w) * 4) != 0)
            return false;
    return true;
}

// A raster comes back as it was written, for the same picture at the same size only; another
// size of the picture replaces it, and another picture keeps its own.
TEST(RasterFolderTest, ReadsBackWhatItKeptForThatPictureAndSize) {
    const Folder folder("raster-folder-kept");
    const sdl2::RasterFolder rasters(folder.path);
    const std::vector<char> svg{'<', 's', 'v', 'g', '/', '>'};
    const std::vector<char> other{'<', 's', 'v', 'g', ' ', '/', '>'};
    EXPECT_EQ(rasters.Read(svg, 30, 20), nullptr) << "nothing kept yet";
    const sdl2::Surface kept = Raster(30, 20, 1);
    rasters.Write(svg, *kept);
    rasters.Write(other, *Raster(30, 20, 2));
    const sdl2::Surface read = rasters.Read(svg, 30, 20);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(SamePixels(*read, *kept));
    EXPECT_EQ(rasters.Read(svg, 20, 30), nullptr) << "another size";

    rasters.Write(svg, *Raster(40, 25, 3));
    EXPECT_EQ(rasters.Read(svg, 30, 20), nullptr) << "the older size let go";
    EXPECT_NE(rasters.Read(svg, 40, 25), nullptr);
    EXPECT_NE(rasters.Read(other, 30, 20), nullptr) << "another picture's raster kept";
    EXPECT_EQ(folder.Files().size(), 2u);
}

// A file cut short (a game killed while writing, a full disk) or grown is not read as a raster.
TEST(RasterFolderTest, AFileThatIsNotWholeIsIgnored) {
    const Folder folder("raster-folder-torn");
    const sdl2::RasterFolder rasters(folder.path);
    const std::vector<char> svg{'<', 's', 'v', 'g', '/', '>'};
    rasters.Write(svg, *Raster(16, 16, 4));
    ASSERT_EQ(folder.Files().size(), 1u);
    const std::filesystem::path file = folder.Files().front();
    const auto size = std::filesystem::file_size(file);
    std::filesystem::resize_file(file, size - 1);
    EXPECT_EQ(rasters.Read(svg, 16, 16), nullptr) << "short";
    std::filesystem::resize_file(file, size + 4);
    EXPECT_EQ(rasters.Read(svg, 16, 16), nullptr) << "long";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "BTR1";
    EXPECT_EQ(rasters.Read(svg, 16, 16), nullptr) << "a header alone";
}

}  // namespace
