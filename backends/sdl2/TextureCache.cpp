#include "backends/sdl2/TextureCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <utility>

namespace sdl2 {

namespace {

// Frames a texture may go undrawn before it is let go (about ten seconds at 60 frames a
// second), and how often the cache looks for such textures.
constexpr std::uint64_t kIdleFrames = 600;
constexpr std::uint64_t kSweepEvery = 120;
// Uploading a screen-sized picture takes a while on a software renderer: a few a frame keep the
// frames even.
constexpr int kUploadsPerFrame = 2;
constexpr int kSmallest = 4;
constexpr int kLargest = 4096;

bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

std::vector<char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// SDL2_image's SVG reader loses a little memory on every file it cannot take for a picture, so a
// file that is plainly no SVG never reaches it.
bool LooksLikeSvg(const std::vector<char>& file) {
    if (file.empty()) return false;
    SDL_RWops* source = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    if (source == nullptr) return false;
    const bool svg = IMG_isSVG(source) != 0;
    SDL_RWclose(source);
    return svg;
}

// Whether no pixel lets anything through. Most pictures have a see-through corner, so the look
// usually ends at the first pixel.
bool Opaque(SDL_Surface& surface) {
    if (surface.format->Amask == 0) return true;
    if (surface.format->BytesPerPixel != 4 || SDL_LockSurface(&surface) != 0) return false;
    const Uint32 mask = surface.format->Amask;
    bool opaque = true;
    for (int y = 0; y < surface.h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * surface.pitch);
        opaque = std::all_of(row, row + surface.w, [mask](Uint32 p) { return (p & mask) == mask; });
    }
    SDL_UnlockSurface(&surface);
    return opaque;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer& renderer, std::string resourceDir)
    : renderer_(renderer), resourceDir_(std::move(resourceDir)) {}

int TextureCache::RasterSize(float pixels) {
    if (!(pixels > static_cast<float>(kSmallest))) return kSmallest;
    const float steps = std::ceil(2.0f * std::log2(pixels) - 1e-3f);
    const auto size = static_cast<int>(std::ceil(std::exp2(steps * 0.5f)));
    return std::clamp(size, kSmallest, kLargest);
}

int TextureCache::ExactSize(float pixels) {
    if (!(pixels > 1.0f)) return 1;
    return static_cast<int>(std::lround(std::min(pixels, static_cast<float>(kLargest))));
}

TextureCache::Found TextureCache::Find(std::string_view image, float width, float height) {
    Picture& picture = Load(image);
    if (picture.unreadable) return {};
    // A PNG has one size.
    if (!picture.vector) {
        if (Raster* png = Existing(picture, 0, 0)) return Use(*png);
        return Rasterise(picture, 0, 0);
    }
    const int w = ExactSize(width);
    const int h = ExactSize(height);
    const bool still = HoldsStill(picture, w, h);
    Raster* exact = Existing(picture, w, h);
    if (exact != nullptr && exact->texture) return Use(*exact);
    // Shown for the first time: drawn now, for exactly its size.
    if (!HasReady(picture)) return Rasterise(picture, w, h);
    if (still && exact == nullptr) QueueOnWorker(image, picture, w, h);
    const int stepW = RasterSize(width);
    const int stepH = RasterSize(height);
    if (Raster* step = Existing(picture, stepW, stepH); step != nullptr && step->texture) return Use(*step);
    return Rasterise(picture, stepW, stepH);
}

const SDL_Surface* TextureCache::FindPixels(std::string_view image, float width, float height) {
    Picture& picture = Load(image);
    if (picture.unreadable) return nullptr;
    const int w = picture.vector ? ExactSize(width) : 0;
    const int h = picture.vector ? ExactSize(height) : 0;
    if (picture.pixels && (!picture.vector || (picture.pixels->w == w && picture.pixels->h == h)))
        return picture.pixels.get();
    Surface drawn = picture.vector ? RasterWorker::Rasterise(*picture.svg, w, h)
                                   : Surface(IMG_Load(picture.path.c_str()));
    if (drawn) drawn.reset(SDL_ConvertSurfaceFormat(drawn.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    // Tried once, as a texture would be.
    if (!drawn) picture.unreadable = true;
    picture.pixels = std::move(drawn);
    return picture.pixels.get();
}

void TextureCache::Prepare(std::string_view image, float width, float height) {
    Picture& picture = Load(image);
    if (picture.unreadable || !picture.vector) return;
    const int w = ExactSize(width);
    const int h = ExactSize(height);
    if (Existing(picture, w, h) == nullptr) QueueOnWorker(image, picture, w, h);
}

TextureCache::Picture& TextureCache::Load(std::string_view image) {
    if (auto found = pictures_.find(image); found != pictures_.end()) return found->second;
    Picture& picture = pictures_[std::string(image)];
    picture.path = resourceDir_ + "/" + std::string(image);
    picture.vector = EndsWith(image, ".svg");
    if (picture.vector) {
        auto svg = std::make_shared<std::vector<char>>(ReadFile(picture.path));
        picture.unreadable = !LooksLikeSvg(*svg);
        picture.svg = std::move(svg);
    }
    return picture;
}

bool TextureCache::HoldsStill(Picture& picture, int width, int height) const {
    Wanted* oldest = &picture.wanted.front();
    for (Wanted& wanted : picture.wanted) {
        if (wanted.width == width && wanted.height == height) {
            // Asked for twice in this frame, it still held since the last one.
            const bool still = wanted.frame + 1 >= frame_ && wanted.frame != 0;
            wanted.frame = std::max(wanted.frame, frame_);
            return still;
        }
        if (wanted.frame < oldest->frame) oldest = &wanted;
    }
    *oldest = {width, height, frame_};
    return false;
}

TextureCache::Raster* TextureCache::Existing(Picture& picture, int width, int height) {
    for (Raster& raster : picture.rasters)
        if (raster.width == width && raster.height == height) return &raster;
    return nullptr;
}

bool TextureCache::HasReady(const Picture& picture) {
    return std::any_of(picture.rasters.begin(), picture.rasters.end(),
                       [](const Raster& r) { return r.texture != nullptr; });
}

TextureCache::Found TextureCache::Use(Raster& raster) {
    raster.lastDrawn = frame_;
    return {raster.texture.get(), raster.pixelWidth, raster.pixelHeight, raster.opaque};
}

TextureCache::Found TextureCache::Rasterise(Picture& picture, int width, int height) {
    Surface surface = picture.vector ? RasterWorker::Rasterise(*picture.svg, width, height)
                                     : Surface(IMG_Load(picture.path.c_str()));
    const int pixelWidth = surface ? surface->w : 0;
    const int pixelHeight = surface ? surface->h : 0;
    bool opaque = false;
    Texture texture = ToTexture(std::move(surface), opaque);
    if (!texture) {
        picture.unreadable = true;
        picture.rasters.clear();
        return {};
    }
    // What the worker is drawing at this size is already here; its copy is dropped on arrival.
    Raster* raster = Existing(picture, width, height);
    if (raster == nullptr) raster = &picture.rasters.emplace_back();
    raster->width = width;
    raster->height = height;
    raster->texture = std::move(texture);
    raster->pixelWidth = pixelWidth;
    raster->pixelHeight = pixelHeight;
    raster->opaque = opaque;
    return Use(*raster);
}

void TextureCache::QueueOnWorker(std::string_view image, Picture& picture, int width, int height) {
    // The raster stands without a texture until the worker's arrives, so it is queued once.
    Raster& raster = picture.rasters.emplace_back();
    raster.width = width;
    raster.height = height;
    raster.lastDrawn = frame_;
    worker_.Queue({std::string(image), width, height, picture.svg, nullptr});
}

void TextureCache::Upload(RasterWorker::Job& job) {
    const auto found = pictures_.find(job.image);
    if (found == pictures_.end()) return;
    Raster* raster = Existing(found->second, job.width, job.height);
    if (raster == nullptr || raster->texture) return;
    bool opaque = false;
    raster->pixelWidth = job.surface ? job.surface->w : 0;
    raster->pixelHeight = job.surface ? job.surface->h : 0;
    raster->texture = ToTexture(std::move(job.surface), opaque);
    raster->opaque = opaque;
    raster->lastDrawn = frame_;
    // A size the worker could not draw is left to the frame that needs it.
    if (!raster->texture)
        std::erase_if(found->second.rasters, [](const Raster& r) { return r.texture == nullptr; });
}

Texture TextureCache::ToTexture(Surface surface, bool& opaque) {
    if (!surface) return nullptr;
    opaque = Opaque(*surface);
    Texture texture(SDL_CreateTextureFromSurface(&renderer_, surface.get()));
    if (texture) {
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    }
    return texture;
}

void TextureCache::EndFrame() {
    RasterWorker::Job job;
    for (int i = 0; i < kUploadsPerFrame && worker_.TakeFinished(job); ++i) Upload(job);
    ++frame_;
    if (frame_ % kSweepEvery != 0) return;
    for (auto& [name, picture] : pictures_)
        std::erase_if(picture.rasters, [this](const Raster& r) {
            return r.texture != nullptr && r.lastDrawn + kIdleFrames < frame_;
        });
}

void TextureCache::TakeAllPrepared() {
    worker_.WaitUntilIdle();
    RasterWorker::Job job;
    while (worker_.TakeFinished(job)) Upload(job);
}

}  // namespace sdl2
