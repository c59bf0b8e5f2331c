/*
 * Turns rasters into files and back. Write encodes a raster, writes it to a part file, renames
 * that to the name FileOf gives and then has RemoveOthers clear the picture's other sizes. Read
 * works out the same name from the SVG's hash and the size, asks the prefetch first and then the
 * disk, where ReadFile hands the bytes to Decode. ReadAll goes the other way and takes each size
 * from the file name through SizeInName, so FileOf, SizeInName and RemoveOthers must agree on the
 * form of a name.
 */
#include "backends/sdl2/RasterFolder.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>

#include "backends/sdl2/RasterPrefetch.h"
#include "engine/WholeFile.h"

namespace sdl2 {

namespace {

constexpr std::array<char, 4> kMagic{'B', 'T', 'R', 'A'};
// Raised with every change of the layout, so that a file of another version is never read as
// this one's.
constexpr std::uint32_t kVersion = 2;
// A part file untouched for this long was left by a game killed while writing it: a write takes
// milliseconds.
constexpr auto kAbandoned = std::chrono::hours(1);

struct Header {
    std::array<char, 4> magic{};
    std::uint32_t version = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t format = 0;
};
static_assert(sizeof(Header) == 20, "the header is written as it lies in memory, without padding");

bool Fits(int width, int height) {
    return width > 0 && height > 0 && width <= RasterFolder::kLargestSide &&
           height <= RasterFolder::kLargestSide;
}

std::size_t RowBytes(int width) {
    return static_cast<std::size_t>(width) * 4;
}

// A 100x50 raster takes 20 + 400 * 50 = 20020 bytes; Decode refuses any other length.
std::size_t FileBytes(int width, int height) {
    return sizeof(Header) + RowBytes(width) * static_cast<std::size_t>(height);
}

// Sixteen digits, padded with zeros, and one more char for the terminator: 0x1f becomes
// 000000000000001f. The fixed width keeps one hash from being the start of another.
std::string Hex(std::uint64_t value) {
    std::array<char, 17> text{};
    std::snprintf(text.data(), text.size(), "%016llx", static_cast<unsigned long long>(value));
    return text.data();
}

// A name no other writer uses: other processes have other ids, and this one's writers count.
std::string PartSuffix() {
    // The ending keeps these files out of ReadAll, and RemoveOthers knows them by it.
    static std::atomic<unsigned> written{0};
    return "." + std::to_string(getpid()) + "-" + std::to_string(written++) + ".part";
}

// The size in a raster's file name, HASH-WIDTHxHEIGHT.raster as FileOf names it.
bool SizeInName(std::string_view name, int& width, int& height) {
    constexpr std::string_view kEnd = ".raster";
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || !name.ends_with(kEnd)) return false;
    // The ending holds no dash, so the first dash lies before it and the range to parse never runs
    // backwards. In 000000000000001f-640x480.raster the width stops at the x and the height must
    // stop exactly here.
    const char* end = name.data() + name.size() - kEnd.size();
    const auto [cross, widthFailed] = std::from_chars(name.data() + dash + 1, end, width);
    if (widthFailed != std::errc() || cross == end || *cross != 'x') return false;
    const auto [last, heightFailed] = std::from_chars(cross + 1, end, height);
    // Trailing characters, as in 640x480b, are refused, and Fits turns away zero and the negative
    // numbers from_chars accepts.
    return heightFailed == std::errc() && last == end && Fits(width, height);
}

}  // namespace

// FNV-1a: quick over a few hundred kilobytes, and collisions between the game's own pictures are
// out of the question.
std::uint64_t RasterFolder::Hash(const std::vector<char>& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : bytes) {
        // Where char is signed, a byte from 0x80 up would otherwise be widened with its sign and
        // change the upper bits of the hash too.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string RasterFolder::Encode(const SDL_Surface& raster) {
    if (raster.format->format != kFormat || !Fits(raster.w, raster.h)) return {};
    const Header header{kMagic, kVersion, static_cast<std::uint32_t>(raster.w),
                        static_cast<std::uint32_t>(raster.h), kFormat};
    std::string bytes(FileBytes(raster.w, raster.h), '\0');
    std::memcpy(bytes.data(), &header, sizeof header);
    const std::size_t row = RowBytes(raster.w);
    const auto* pixels = static_cast<const char*>(raster.pixels);
    // Row by row, since a surface's pitch may be wider than its pixels; the file holds the rows
    // without gaps.
    for (std::size_t y = 0; y < static_cast<std::size_t>(raster.h); ++y)
        std::memcpy(bytes.data() + sizeof header + y * row,
                    pixels + y * static_cast<std::size_t>(raster.pitch), row);
    return bytes;
}

Surface RasterFolder::Decode(std::string_view bytes, int width, int height) {
    // The exact length is checked before anything is copied, so neither the header nor the last
    // row can reach past the end of the bytes.
    if (!Fits(width, height) || bytes.size() != FileBytes(width, height)) return nullptr;
    Header header;
    std::memcpy(&header, bytes.data(), sizeof header);
    // The numbers lie in the machine's own byte order: a file from a machine of the other order
    // shows version 0x02000000 and is refused.
    if (header.magic != kMagic || header.version != kVersion ||
        header.width != static_cast<std::uint32_t>(width) ||
        header.height != static_cast<std::uint32_t>(height) || header.format != kFormat)
        return nullptr;
    Surface raster(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kFormat));
    const std::size_t row = RowBytes(width);
    if (!raster || static_cast<std::size_t>(raster->pitch) < row) return nullptr;
    auto* pixels = static_cast<char*>(raster->pixels);
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y)
        std::memcpy(pixels + y * static_cast<std::size_t>(raster->pitch),
                    bytes.data() + sizeof header + y * row, row);
    return raster;
}

std::filesystem::path RasterFolder::FileOf(std::uint64_t hash, int width, int height) const {
    return folder_ / (Hex(hash) + "-" + std::to_string(width) + "x" + std::to_string(height) + ".raster");
}

RasterFolder::RasterFolder(std::filesystem::path folder, std::shared_ptr<RasterPrefetch> prefetched)
    : folder_(std::move(folder)), prefetched_(std::move(prefetched)) {}

Surface RasterFolder::ReadFile(const std::filesystem::path& file, int width, int height) {
    std::string unread;
    const std::optional<std::string> bytes = engine::WholeFile::Read(file, unread, FileBytes(width, height));
    return bytes ? Decode(*bytes, width, height) : nullptr;
}

Surface RasterFolder::Read(const std::vector<char>& svg, int width, int height) const {
    if (!Fits(width, height)) return nullptr;
    const std::filesystem::path file = FileOf(Hash(svg), width, height);
    // The prefetch gives each raster away once, so a second Read of the same picture goes to the
    // disk.
    if (prefetched_)
        if (Surface raster = prefetched_->Take(file)) return raster;
    Surface raster = ReadFile(file, width, height);
    // What could not be read once never will be: it goes, and the raster drawn now takes its place.
    if (!raster) {
        // Removing a file that was never there is no error, so a plain miss passes through here
        // too.
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    }
    return raster;
}

std::map<std::filesystem::path, Surface> RasterFolder::ReadAll() const {
    std::map<std::filesystem::path, Surface> read;
    std::error_code failed;
    // A folder that does not exist yet gives the end iterator and an error, hence an empty map; an
    // error on the way keeps what was read so far.
    for (std::filesystem::directory_iterator entry(folder_, failed), end; !failed && entry != end;
         entry.increment(failed)) {
        int width = 0;
        int height = 0;
        if (!SizeInName(entry->path().filename().string(), width, height)) continue;
        // The key is folder_ joined with the file name, as FileOf builds it; Read's lookup
        // compares paths as written, so both must be given the folder in the same spelling.
        if (Surface raster = ReadFile(entry->path(), width, height))
            read.emplace(entry->path(), std::move(raster));
    }
    return read;
}

void RasterFolder::Write(const std::vector<char>& svg, const SDL_Surface& raster) const {
    const std::string bytes = Encode(raster);
    if (bytes.empty()) return;
    std::error_code ignored;
    std::filesystem::create_directories(folder_, ignored);
    const std::uint64_t hash = Hash(svg);
    const std::filesystem::path file = FileOf(hash, raster.w, raster.h);
    // In the same folder as its final place, so the rename stays on one file system.
    const std::filesystem::path part = file.string() + PartSuffix();
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A failed open shows here as well, so a folder that could not be created ends in this
        // branch.
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(part, ignored);
            return;
        }
    }
    // The block above has closed the stream, so the rename moves a finished file.
    std::error_code failed;
    std::filesystem::rename(part, file, failed);
    if (failed) {
        std::filesystem::remove(part, ignored);
        return;
    }
    // Only once the new file is in place: a failed write leaves the older sizes as they were.
    RemoveOthers(hash, file);
}

// The window has one size at a time. Another game's part file is left alone, whatever its size:
// it is about to be renamed into place.
void RasterFolder::RemoveOthers(std::uint64_t hash, const std::filesystem::path& kept) const {
    const std::string prefix = Hex(hash) + "-";
    const auto abandoned = std::filesystem::file_time_type::clock::now() - kAbandoned;
    std::error_code failed;
    std::error_code ignored;
    for (std::filesystem::directory_iterator entry(folder_, failed), end; !failed && entry != end;
         entry.increment(failed)) {
        const std::filesystem::path& path = entry->path();
        const std::string name = path.filename().string();
        if (!name.starts_with(prefix) || path == kept) continue;
        std::error_code unknown;
        const auto written = entry->last_write_time(unknown);
        const bool otherSize = name.ends_with(".raster");
        // A part file whose time cannot be read is kept. At 15:00 one last written at 13:50 goes
        // and one from 14:59 stays.
        const bool leftBehind = name.ends_with(".part") && !unknown && written < abandoned;
        if (otherSize || leftBehind) std::filesystem::remove(path, ignored);
    }
}

}  // namespace sdl2
