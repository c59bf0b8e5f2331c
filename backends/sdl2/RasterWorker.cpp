#include "backends/sdl2/RasterWorker.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <string>
#include <utility>

namespace sdl2 {

namespace {

Surface RasteriseWhole(const char* data, std::size_t size, int width, int height) {
    // SDL2_image's SVG reader (nanosvg) is not safe to run on two threads at once, and both the
    // worker and the frame that needs a picture at once may call it.
    static std::mutex reader;
    const std::lock_guard lock(reader);
    SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (source == nullptr) return nullptr;
    Surface surface(IMG_LoadSizedSVG_RW(source, width, height));
    SDL_RWclose(source);
    return surface;
}

// SDL2_image keeps a picture's proportions, scaling it by the lesser of the two scales; one shown
// out of its proportions is stretched to the size asked for here, once, so that it can be copied
// pixel for pixel rather than stretched in every frame.
Surface Stretched(Surface surface, int width, int height) {
    if (!surface || (surface->w == width && surface->h == height)) return surface;
    Surface stretched(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, surface->format->format));
    if (!stretched || SDL_SoftStretchLinear(surface.get(), nullptr, stretched.get(), nullptr) != 0)
        return surface;
    return stretched;
}

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kOwnThread = false;
#else
constexpr bool kOwnThread = true;
#endif

}  // namespace

RasterWorker::RasterWorker() {
    if (kOwnThread) thread_ = std::thread([this] { Run(); });
}

RasterWorker::~RasterWorker() {
    if (!thread_.joinable()) return;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void RasterWorker::Queue(Job job) {
    {
        const std::lock_guard lock(mutex_);
        waiting_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void RasterWorker::Start() {
    {
        const std::lock_guard lock(mutex_);
        if (started_) return;
        started_ = true;
    }
    wake_.notify_one();
}

bool RasterWorker::TakeFinished(Job& done) {
    std::unique_lock lock(mutex_);
    if (!kOwnThread && started_ && finished_.empty() && !waiting_.empty()) DrawNextWaiting(lock);
    if (finished_.empty()) return false;
    done = std::move(finished_.front());
    finished_.pop_front();
    return true;
}

void RasterWorker::WaitUntilIdle() {
    Start();
    std::unique_lock lock(mutex_);
    if (!kOwnThread)
        while (!waiting_.empty()) DrawNextWaiting(lock);
    idle_.wait(lock, [this] { return waiting_.empty() && !busy_; });
}

void RasterWorker::Forget() {
    const std::lock_guard lock(mutex_);
    std::erase_if(waiting_, [](const Job& job) { return !job.keepIn; });
    finished_.clear();
}

Surface RasterWorker::Rasterise(const std::vector<char>& svg, int width, int height) {
    return Stretched(RasteriseWhole(svg.data(), svg.size(), width, height), width, height);
}

void RasterWorker::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || (started_ && !waiting_.empty()); });
        if (stopping_) return;
        DrawNextWaiting(lock);
        if (waiting_.empty()) idle_.notify_all();
    }
}

// Called and left with the lock held; the drawing itself runs without it.
void RasterWorker::DrawNextWaiting(std::unique_lock<std::mutex>& lock) {
    Job job = std::move(waiting_.front());
    waiting_.pop_front();
    busy_ = true;
    lock.unlock();
    job.surface = Rasterise(*job.svg, job.width, job.height);
    if (job.keepIn && job.surface) job.keepIn->Write(*job.svg, *job.surface);
    lock.lock();
    finished_.push_back(std::move(job));
    busy_ = false;
}

}  // namespace sdl2
