#pragma once

#include <filesystem>
#include <future>
#include <map>
#include <mutex>

#include "backends/sdl2/SdlHandles.h"

namespace sdl2 {

// The rasters a folder kept at the last launch (RasterFolder), read on a thread of their own from
// the moment this is made: the game starts it just before it opens the window, so that the
// reading, some milliseconds for a screen-sized backdrop, overlaps SDL opening the window and its
// renderer, which takes longer, and the first frame finds them in memory. Reading needs no SDL
// but its surfaces.
class RasterPrefetch {
public:
    explicit RasterPrefetch(std::filesystem::path folder);
    // Waits for the reading to end.
    ~RasterPrefetch();
    RasterPrefetch(const RasterPrefetch&) = delete;
    RasterPrefetch& operator=(const RasterPrefetch&) = delete;

    // The raster read from `file`, once, waiting for the reading when it is still going on; none
    // when the file was not there or did not read as a raster.
    Surface Take(const std::filesystem::path& file);
    // Lets go of what was read and not taken: the first frame has taken all it wanted.
    void Clear();

private:
    void Wait();

    std::mutex mutex_;
    std::future<std::map<std::filesystem::path, Surface>> reading_;
    std::map<std::filesystem::path, Surface> read_;
};

}  // namespace sdl2
