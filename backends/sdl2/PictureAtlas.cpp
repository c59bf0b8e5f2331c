/*
 * Packs small pictures onto one square render-target texture, row by row on shelves. Take looks a
 * picture up, finds it a place and copies it, turning the renderer to the atlas through Target;
 * the renderer stays there until EndTaking puts the former target back, so a run of Take calls
 * must end with one. Find only reads places_, which Clear empties.
 */
#include "backends/sdl2/PictureAtlas.h"

#include <algorithm>

namespace sdl2 {

namespace {

constexpr int kSide = 2048;
// Clear pixels around each picture, so that one drawn a little scaled samples none of its
// neighbours'.
constexpr int kGap = 2;
// The white corner.
constexpr int kWhiteSide = 4;

}  // namespace

std::size_t PictureAtlas::KeyHash::operator()(const KeyView& k) const {
    const std::size_t h = std::hash<std::string_view>{}(k.name);
    return h ^ (static_cast<std::size_t>(k.width) * 0x9e3779b1u +
                static_cast<std::size_t>(k.height) * 0x85ebca6bu);
}

PictureAtlas::PictureAtlas(SDL_Renderer& renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    // Leaving here keeps texture_ null, so Take refuses everything.
    if (SDL_GetRendererInfo(&renderer, &info) != 0 || (info.flags & SDL_RENDERER_TARGETTEXTURE) == 0) return;
    side_ = std::min({kSide, info.max_texture_width > 0 ? info.max_texture_width : kSide,
                      info.max_texture_height > 0 ? info.max_texture_height : kSide});
    texture_.reset(
        SDL_CreateTexture(&renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, side_, side_));
    if (!texture_) return;
    SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeLinear);
    // The middle of the white corner, 2 / 2048 on a full-sized atlas, so that linear filtering
    // meets only white pixels.
    const auto centre = static_cast<float>(kWhiteSide) * 0.5f / static_cast<float>(side_);
    white_ = {centre, centre};
    if (Target()) {
        Clear();
        EndTaking();
    }
}

bool PictureAtlas::Take(std::string_view name, int width, int height, SDL_Texture& texture) {
    if (!texture_ || width > kLargestPicture || height > kLargestPicture || width <= 0 || height <= 0)
        return false;
    if (places_.contains(KeyView{name, width, height})) return true;
    SDL_Rect at{};
    if (!Place(width, height, at)) {
        // Full: it starts afresh with what the frames from now on draw.
        if (!Target()) return false;
        Clear();
        // An emptied atlas takes even a 256 pixel picture if its side is at least 6 + 256 + 2 =
        // 264; only a lower renderer limit fails here.
        if (!Place(width, height, at)) return false;
    }
    if (!Target()) return false;
    // Copied as it is, its clear pixels too.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(&texture, &mode);
    // Blending would multiply colour by alpha here and again when the atlas is drawn: white at
    // alpha 128 would be stored as a grey of about 128.
    SDL_SetTextureBlendMode(&texture, SDL_BLENDMODE_NONE);
    const SDL_Rect source{0, 0, width, height};
    SDL_RenderCopy(&renderer_, &texture, &source, &at);
    SDL_SetTextureBlendMode(&texture, mode);
    const auto side = static_cast<float>(side_);
    places_.emplace(Key{std::string(name), width, height},
                    SDL_FRect{static_cast<float>(at.x) / side, static_cast<float>(at.y) / side,
                              static_cast<float>(width) / side, static_cast<float>(height) / side});
    return true;
}

void PictureAtlas::EndTaking() {
    if (!targeted_) return;
    SDL_SetRenderTarget(&renderer_, formerTarget_);
    // The scale goes back before the viewport and clip, since SDL takes both in scaled units.
    SDL_RenderSetScale(&renderer_, formerScale_.x, formerScale_.y);
    SDL_RenderSetViewport(&renderer_, &formerViewport_);
    SDL_RenderSetClipRect(&renderer_, formerClipped_ ? &formerClip_ : nullptr);
    targeted_ = false;
    formerTarget_ = nullptr;
}

const SDL_FRect* PictureAtlas::Find(std::string_view name, int width, int height) const {
    const auto found = places_.find(KeyView{name, width, height});
    // The pointer leads into places_ and holds until the next Clear, which a Take on a full atlas
    // brings about.
    return found != places_.end() ? &found->second : nullptr;
}

// On a fresh atlas a 100x50 picture lands at (6, 0), leaving shelfUsed_ at 108 and shelfHeight_ at
// 52, so the next shelf would start at 52.
bool PictureAtlas::Place(int width, int height, SDL_Rect& at) {
    if (shelfUsed_ + width + kGap > side_) {
        shelfTop_ += shelfHeight_;
        shelfHeight_ = 0;
        shelfUsed_ = 0;
    }
    if (shelfTop_ + height + kGap > side_) return false;
    at = {shelfUsed_, shelfTop_, width, height};
    shelfUsed_ += width + kGap;
    shelfHeight_ = std::max(shelfHeight_, height + kGap);
    return true;
}

// Needs Target first, or it would wipe whatever is being drawn on.
void PictureAtlas::Clear() {
    places_.clear();
    SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(&renderer_, 0, 0, 0, 0);
    SDL_RenderClear(&renderer_);
    SDL_SetRenderDrawColor(&renderer_, 255, 255, 255, 255);
    const SDL_Rect white{0, 0, kWhiteSide, kWhiteSide};
    SDL_RenderFillRect(&renderer_, &white);
    SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_BLEND);
    // The first shelf runs beside the white corner.
    shelfTop_ = 0;
    shelfHeight_ = kWhiteSide + kGap;
    shelfUsed_ = kWhiteSide + kGap;
}

// Saves the renderer's state only on the first call of a run; a second save would record the atlas
// as its own former target.
bool PictureAtlas::Target() {
    if (targeted_) return true;
    formerTarget_ = SDL_GetRenderTarget(&renderer_);
    SDL_RenderGetViewport(&renderer_, &formerViewport_);
    SDL_RenderGetScale(&renderer_, &formerScale_.x, &formerScale_.y);
    formerClipped_ = SDL_RenderIsClipEnabled(&renderer_) == SDL_TRUE;
    if (formerClipped_) SDL_RenderGetClipRect(&renderer_, &formerClip_);
    targeted_ = SDL_SetRenderTarget(&renderer_, texture_.get()) == 0;
    return targeted_;
}

}  // namespace sdl2
