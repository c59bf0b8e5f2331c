#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backends/sdl2/SdlHandles.h"
#include "render/RasterSizes.h"

namespace sdl2 {

class RasterPrefetch;

// Rasters of SVG pictures kept on the disk between launches, so that the first frame reads the
// loading screen's screen-sized backdrop back in a few milliseconds rather than drawing it anew in
// over a hundred. A raster is found by a hash of the SVG's bytes and its size in pixels, so an
// edited picture or another window size is drawn afresh; each picture keeps its latest size only.
// Files are raw pixels behind a short header, written beside their place under a name of the
// writing process's own and then renamed, so a game killed while writing leaves none half-written
// and two games on one data folder never write into one file. The folder is an optimisation: any
// failure only means the picture is drawn. A file is taken only in the exact form this writes;
// anything else (damaged, another version's, no regular file) is deleted and the picture drawn.
class RasterFolder {
public:
    // The largest side in pixels the game draws a picture at.
    static constexpr int kLargestSide = render::RasterSizes::kLargest;
    // The one pixel format kept: SDL2_image's SVG reader draws in it.
    static constexpr Uint32 kFormat = SDL_PIXELFORMAT_RGBA32;

    // With `prefetched`, the rasters of the folder read ahead of time are taken from there.
    explicit RasterFolder(std::filesystem::path folder, std::shared_ptr<RasterPrefetch> prefetched = nullptr);

    // The raster of `svg` at `width` x `height`, or none.
    Surface Read(const std::vector<char>& svg, int width, int height) const;
    // Every raster the folder keeps that reads as one, by its file; the files that do not are
    // left for Read to find and delete.
    std::map<std::filesystem::path, Surface> ReadAll() const;
    // Keeps `raster` (in kFormat; others are not kept) as the raster of `svg` at its size.
    void Write(const std::vector<char>& svg, const SDL_Surface& raster) const;

    static std::uint64_t Hash(const std::vector<char>& bytes);
    // A raster file's bytes: empty for a raster not in kFormat or too large.
    static std::string Encode(const SDL_Surface& raster);
    // The raster the bytes of a file hold, if they are exactly what Encode makes of a raster of
    // `width` x `height`; none otherwise.
    static Surface Decode(std::string_view bytes, int width, int height);

private:
    std::filesystem::path FileOf(std::uint64_t hash, int width, int height) const;
    // The picture's rasters at sizes other than `kept`'s, and the part files of writers long gone.
    void RemoveOthers(std::uint64_t hash, const std::filesystem::path& kept) const;

    // The raster of `file` of `width` x `height`, or none.
    static Surface ReadFile(const std::filesystem::path& file, int width, int height);

    std::filesystem::path folder_;
    std::shared_ptr<RasterPrefetch> prefetched_;
};

}  // namespace sdl2
