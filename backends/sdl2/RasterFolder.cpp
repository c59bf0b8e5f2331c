/*
 * Stores pictures as raw pixels in files named by a hash of their source and their size. Write
 * fills a .part file, deletes the picture's other rasters, then renames the new one into place.
 * Read rebuilds the same name and returns a surface only when the header, the size and the file's
 * length agree. Failures are not reported: Read gives null and Write just stops.
 */
#include "backends/sdl2/RasterFolder.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <string>
#include <system_error>

namespace sdl2 {

namespace {

constexpr std::array<char, 4> kMagic{'B', 'T', 'R', '1'};
constexpr int kLargest = 8192;

// Written and read as raw memory, so the order and sizes of these fields are the file format, in
// the machine's own byte order.
struct Header {
    std::array<char, 4> magic{};
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t format = 0;
};

std::string Hex(std::uint64_t value) {
    std::array<char, 17> text{};
    std::snprintf(text.data(), text.size(), "%016llx", static_cast<unsigned long long>(value));
    return text.data();
}

}  // namespace

// FNV-1a: quick over a few hundred kilobytes, and collisions between the game's own pictures are
// out of the question.
std::uint64_t RasterFolder::Hash(const std::vector<char>& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : bytes) {
        // A plain char may be signed; without the cast, byte 0x80 would be sign-extended and
        // change the hash's upper bits.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::filesystem::path RasterFolder::FileOf(std::uint64_t hash, int width, int height) const {
    // Hash 0x2a at 640 by 360 gives "000000000000002a-640x360.raster".
    return folder_ / (Hex(hash) + "-" + std::to_string(width) + "x" + std::to_string(height) + ".raster");
}

Surface RasterFolder::Read(const std::vector<char>& svg, int width, int height) const {
    if (width <= 0 || height <= 0 || width > kLargest || height > kLargest) return nullptr;
    std::ifstream in(FileOf(Hash(svg), width, height), std::ios::binary);
    Header header;
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header) || header.magic != kMagic ||
        header.width != static_cast<std::uint32_t>(width) ||
        header.height != static_cast<std::uint32_t>(height) || SDL_BYTESPERPIXEL(header.format) != 4)
        return nullptr;
    Surface raster(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, header.format));
    if (!raster) return nullptr;
    // Rows lie in the file without padding, 400 bytes for 100 pixels, while a surface's pitch may
    // be larger, so each is read on its own.
    const auto row = static_cast<std::streamsize>(width) * 4;
    for (int y = 0; y < height; ++y)
        if (!in.read(static_cast<char*>(raster->pixels) + static_cast<std::ptrdiff_t>(y) * raster->pitch,
                     row))
            return nullptr;
    // Nothing may follow: a longer file is not one this wrote.
    if (in.peek() != std::char_traits<char>::eof()) return nullptr;
    return raster;
}

void RasterFolder::Write(const std::vector<char>& svg, const SDL_Surface& raster) const {
    if (raster.format->BytesPerPixel != 4) return;
    std::error_code ignored;
    std::filesystem::create_directories(folder_, ignored);
    const std::uint64_t hash = Hash(svg);
    const std::filesystem::path file = FileOf(hash, raster.w, raster.h);
    const std::filesystem::path part = file.string() + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        const Header header{kMagic, static_cast<std::uint32_t>(raster.w),
                            static_cast<std::uint32_t>(raster.h), raster.format->format};
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        const auto row = static_cast<std::streamsize>(raster.w) * 4;
        for (int y = 0; y < raster.h; ++y)
            out.write(static_cast<const char*>(raster.pixels) + static_cast<std::ptrdiff_t>(y) * raster.pitch,
                      row);
        // The stream remembers a failed open or write, so this one test covers them all.
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(part, ignored);
            return;
        }
    }
    // The picture's rasters at other sizes go: the window has one size at a time.
    const std::string prefix = Hex(hash) + "-";
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ignored)) {
        const std::string name = entry.path().filename().string();
        // The new .part file shares the prefix and must be spared.
        if (name.starts_with(prefix) && entry.path() != part) std::filesystem::remove(entry.path(), ignored);
    }
    // A successful rename clears `ignored`, so errors from earlier calls don't count here.
    std::filesystem::rename(part, file, ignored);
    if (ignored) std::filesystem::remove(part, ignored);
}

}  // namespace sdl2
