#include "backends/sdl2/RasterWorker.h"

#include <SDL_image.h>

#include <utility>

namespace sdl2 {

RasterWorker::RasterWorker() : thread_([this](const std::stop_token& stop) { Run(stop); }) {}

RasterWorker::~RasterWorker() {
    thread_.request_stop();
    thread_.join();
}

void RasterWorker::Queue(Job job) {
    {
        const std::lock_guard lock(mutex_);
        waiting_.push_back(std::move(job));
    }
    wake_.notify_one();
}

bool RasterWorker::TakeFinished(Job& done) {
    const std::lock_guard lock(mutex_);
    if (finished_.empty()) return false;
    done = std::move(finished_.back());
    finished_.pop_back();
    return true;
}

void RasterWorker::WaitUntilIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return waiting_.empty() && !busy_; });
}

Surface RasterWorker::Rasterise(const std::vector<char>& svg, int width, int height) {
    SDL_RWops* source = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (source == nullptr) return nullptr;
    Surface surface(IMG_LoadSizedSVG_RW(source, width, height));
    SDL_RWclose(source);
    return surface;
}

void RasterWorker::Run(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    while (true) {
        if (!wake_.wait(lock, stop, [this] { return !waiting_.empty(); })) return;
        Job job = std::move(waiting_.front());
        waiting_.pop_front();
        busy_ = true;
        lock.unlock();
        job.surface = Rasterise(*job.svg, job.width, job.height);
        lock.lock();
        finished_.push_back(std::move(job));
        busy_ = false;
        if (waiting_.empty()) idle_.notify_all();
    }
}

}  // namespace sdl2
