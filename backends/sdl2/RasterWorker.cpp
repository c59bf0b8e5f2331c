#include "backends/sdl2/RasterWorker.h"

#include <SDL_image.h>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

namespace sdl2 {

namespace {

// Pictures at least this many rows high are drawn in bands side by side: SDL2_image's SVG
// rasteriser takes time in proportion to the rows it fills, and a screen-sized backdrop on one
// core alone would hold the first frame up.
constexpr int kBandedFrom = 512;
constexpr int kMostBands = 4;
constexpr int kFewestRowsPerBand = 128;

// The picture's own plane: its root's viewBox, and where in the file the root tag lies.
struct Root {
    std::size_t begin = 0;
    std::size_t end = 0;  // just past its '>'
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

std::optional<float> Number(std::string_view& text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == ',')) text.remove_prefix(1);
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{}) return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

std::optional<Root> ReadRoot(std::string_view svg) {
    Root root;
    root.begin = svg.find("<svg");
    if (root.begin == std::string_view::npos) return std::nullopt;
    root.end = svg.find('>', root.begin);
    if (root.end == std::string_view::npos) return std::nullopt;
    ++root.end;
    const std::string_view tag = svg.substr(root.begin, root.end - root.begin);
    const std::size_t box = tag.find(" viewBox=\"");
    if (box == std::string_view::npos) return std::nullopt;
    std::string_view numbers = tag.substr(box + 10);
    const auto x = Number(numbers);
    const auto y = Number(numbers);
    const auto w = Number(numbers);
    const auto h = Number(numbers);
    if (!x || !y || !w || !h || !(*w > 0.0f) || !(*h > 0.0f)) return std::nullopt;
    root.x = *x;
    root.y = *y;
    root.width = *w;
    root.height = *h;
    return root;
}

// The same file showing only the plane's rows from `top` down `rows` of `height` in all.
std::string Band(std::string_view svg, const Root& root, int top, int rows, int height) {
    const float scale = root.height / static_cast<float>(height);
    const std::string w = std::to_string(root.width);
    const std::string h = std::to_string(static_cast<float>(rows) * scale);
    std::string band(svg.substr(0, root.begin));
    band += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h + "\" viewBox=\"" +
            std::to_string(root.x) + " " + std::to_string(root.y + static_cast<float>(top) * scale) + " " +
            w + " " + h + "\">";
    band += svg.substr(root.end);
    return band;
}

Surface RasteriseWhole(const char* data, std::size_t size, int width, int height) {
    SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (source == nullptr) return nullptr;
    Surface surface(IMG_LoadSizedSVG_RW(source, width, height));
    SDL_RWclose(source);
    return surface;
}

int BandsFor(int height) {
    const auto cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return std::clamp(std::min(cores, height / kFewestRowsPerBand), 1, kMostBands);
}

// Draws the picture in bands on threads of their own and joins them; none when its plane does
// not split into rows that line up with the whole picture's.
Surface RasteriseInBands(const std::vector<char>& svg, int width, int height) {
    const std::string_view text(svg.data(), svg.size());
    const std::optional<Root> root = ReadRoot(text);
    // The rasteriser scales both ways alike, by the lesser scale: the rows line up only when
    // the height sets it.
    if (!root || static_cast<float>(height) / root->height > static_cast<float>(width) / root->width)
        return nullptr;
    const int bands = BandsFor(height);
    std::vector<std::string> files;
    std::vector<Surface> drawn(static_cast<std::size_t>(bands));
    for (int b = 0; b < bands; ++b) {
        const int top = height * b / bands;
        files.push_back(Band(text, *root, top, height * (b + 1) / bands - top, height));
    }
    {
        std::vector<std::jthread> helpers;
        const auto draw = [&](std::size_t b) {
            const int rows = height * static_cast<int>(b + 1) / bands - height * static_cast<int>(b) / bands;
            drawn[b] = RasteriseWhole(files[b].data(), files[b].size(), width, rows);
        };
        for (std::size_t b = 1; b < drawn.size(); ++b) helpers.emplace_back(draw, b);
        draw(0);
    }
    const int columns = drawn.front() ? drawn.front()->w : 0;
    Surface whole(SDL_CreateRGBSurfaceWithFormat(0, columns, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!whole) return nullptr;
    for (int b = 0; b < bands; ++b) {
        SDL_Surface* band = drawn[static_cast<std::size_t>(b)].get();
        const int top = height * b / bands;
        if (band == nullptr || band->w != columns || band->h != height * (b + 1) / bands - top)
            return nullptr;
        SDL_SetSurfaceBlendMode(band, SDL_BLENDMODE_NONE);
        SDL_Rect at{0, top, columns, band->h};
        if (SDL_BlitSurface(band, nullptr, whole.get(), &at) != 0) return nullptr;
    }
    return whole;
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

}  // namespace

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
    if (height >= kBandedFrom && BandsFor(height) > 1)
        if (Surface banded = RasteriseInBands(svg, width, height))
            return Stretched(std::move(banded), width, height);
    return Stretched(RasteriseWhole(svg.data(), svg.size(), width, height), width, height);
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
