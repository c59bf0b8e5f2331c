#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "backends/sdl2/SdlHandles.h"

namespace sdl2 {

// Rasters of SVG pictures kept on the disk between launches, so that the first frame reads the
// loading screen's screen-sized backdrop back in a few milliseconds rather than drawing it anew in
// over a hundred. A raster is found by a hash of the SVG's bytes and its size in pixels, so an
// edited picture or another window size is drawn afresh; each picture keeps its latest size only.
// Files are raw pixels behind a short header, written beside their place and then renamed, so a
// game killed while writing leaves none half-written; one that does not read back whole is
// ignored. The folder is an optimisation: any failure only means the picture is drawn.
class RasterFolder {
public:
    explicit RasterFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // The raster of `svg` at `width` x `height`, or none.
    Surface Read(const std::vector<char>& svg, int width, int height) const;
    // Keeps `raster` (32 bits a pixel) as the raster of `svg` at its size.
    void Write(const std::vector<char>& svg, const SDL_Surface& raster) const;

    static std::uint64_t Hash(const std::vector<char>& bytes);

private:
    std::filesystem::path FileOf(std::uint64_t hash, int width, int height) const;

    std::filesystem::path folder_;
};

}  // namespace sdl2
