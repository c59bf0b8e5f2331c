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

Texture ToTexture(SDL_Renderer& renderer, Surface surface) {
    if (!surface) return nullptr;
    Texture texture(SDL_CreateTextureFromSurface(&renderer, surface.get()));
    if (texture) {
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    }
    return texture;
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

SDL_Texture* TextureCache::Find(std::string_view image, float width, float height) {
    Picture& picture = Load(image);
    if (picture.unreadable) return nullptr;
    // A PNG has one size; an SVG one per raster size.
    const int w = picture.vector ? RasterSize(width) : 0;
    const int h = picture.vector ? RasterSize(height) : 0;
    for (Raster& raster : picture.rasters)
        if (raster.width == w && raster.height == h) {
            raster.lastDrawn = frame_;
            return raster.texture.get();
        }
    return Rasterise(picture, w, h);
}

TextureCache::Picture& TextureCache::Load(std::string_view image) {
    if (auto found = pictures_.find(image); found != pictures_.end()) return found->second;
    Picture& picture = pictures_[std::string(image)];
    picture.path = resourceDir_ + "/" + std::string(image);
    picture.vector = EndsWith(image, ".svg");
    if (picture.vector) {
        picture.svg = ReadFile(picture.path);
        picture.unreadable = !LooksLikeSvg(picture.svg);
    }
    return picture;
}

SDL_Texture* TextureCache::Rasterise(Picture& picture, int width, int height) {
    Surface surface;
    if (picture.vector) {
        SDL_RWops* source = SDL_RWFromConstMem(picture.svg.data(), static_cast<int>(picture.svg.size()));
        if (source != nullptr) {
            surface.reset(IMG_LoadSizedSVG_RW(source, width, height));
            SDL_RWclose(source);
        }
    } else {
        surface.reset(IMG_Load(picture.path.c_str()));
    }
    Texture texture = ToTexture(renderer_, std::move(surface));
    if (!texture) {
        picture.unreadable = true;
        picture.rasters.clear();
        return nullptr;
    }
    picture.rasters.push_back({width, height, std::move(texture), frame_});
    return picture.rasters.back().texture.get();
}

void TextureCache::EndFrame() {
    ++frame_;
    if (frame_ % kSweepEvery != 0) return;
    for (auto& [name, picture] : pictures_)
        std::erase_if(picture.rasters,
                      [this](const Raster& r) { return r.lastDrawn + kIdleFrames < frame_; });
}

}  // namespace sdl2
