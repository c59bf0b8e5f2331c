/*
 * Starts RasterFolder's ReadAll on its own thread at construction; the first Take or Clear moves
 * the result into read_ under the mutex, and later calls work on that map alone.
 */
#include "backends/sdl2/RasterPrefetch.h"

#include <utility>

#include "backends/sdl2/RasterFolder.h"

namespace sdl2 {

RasterPrefetch::RasterPrefetch(std::filesystem::path folder)
    : reading_(std::async(std::launch::async,
                          [folder = std::move(folder)] { return RasterFolder(folder).ReadAll(); })) {}

RasterPrefetch::~RasterPrefetch() {
    if (reading_.valid()) reading_.wait();
}

void RasterPrefetch::Wait() {
    // get() leaves the future invalid, so later calls pass straight through and read_ is not
    // overwritten.
    if (reading_.valid()) read_ = reading_.get();
}

Surface RasterPrefetch::Take(const std::filesystem::path& file) {
    const std::lock_guard lock(mutex_);
    Wait();
    const auto found = read_.find(file);
    if (found == read_.end()) return nullptr;
    Surface raster = std::move(found->second);
    read_.erase(found);
    return raster;
}

void RasterPrefetch::Clear() {
    const std::lock_guard lock(mutex_);
    Wait();
    read_.clear();
}

}  // namespace sdl2
