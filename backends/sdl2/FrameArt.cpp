/*
 * Answers a draw list's requests for pictures and labels from the texture and text caches, and
 * keeps each result in a vector whose index is the handle given back. A request that finds nothing
 * returns an empty result and takes no handle. Handles hold until BeginFrame clears the vector,
 * after which the same numbers name other entries.
 */
#include "backends/sdl2/FrameArt.h"

namespace sdl2 {

namespace {

// More than the busiest screen names.
constexpr std::size_t kReservedEntries = 512;

SDL_Color ToSdl(render::Colour c) {
    return {c.r, c.g, c.b, c.a};
}

int ToAlign(platform::TextAlignment alignment) {
    switch (alignment) {
        case platform::TextAlignment::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case platform::TextAlignment::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case platform::TextAlignment::Centre:
            break;
    }
    // Reached by Centre, and by any value outside the enum.
    return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

FrameArt::FrameArt(TextureCache& textures, TextCache& texts, TeaPicture teaPicture)
    : textures_(textures), texts_(texts), teaPicture_(teaPicture) {
    // Clearing keeps this room, so later frames need no new allocation. More entries still fit,
    // but growing moves them and breaks references from operator[].
    entries_.reserve(kReservedEntries);
}

render::Art::Found FrameArt::FindPicture(std::string_view image, platform::Vector2 pixels) {
    const TextureCache::Found found = textures_.Find(image, pixels.x, pixels.y);
    if (found.texture == nullptr) return {};
    return Keep({found.texture, nullptr, found.visible, found.width, found.height, found.opaque});
}

render::Art::Found FrameArt::FindTeaPicture(std::string_view image, platform::Vector2 pixels) {
    if (teaPicture_ == TeaPicture::AsTexture) return FindPicture(image, pixels);
    const SDL_Surface* surface = textures_.FindPixels(image, pixels.x, pixels.y);
    if (surface == nullptr) return {};
    // Only the pixels are set; such an entry has no texture to copy.
    return Keep({nullptr, surface, {}, surface->w, surface->h, false});
}

render::Art::Found FrameArt::FindLabel(std::string_view text, const LabelStyle& style) {
    TextCache::Style drawn;
    drawn.pixelSize = style.pixelSize;
    drawn.colour = ToSdl(style.colour);
    drawn.outline = ToSdl(style.outline);
    drawn.outlineWidth = style.outlineWidth;
    drawn.box = {style.boxWidth, style.boxHeight};
    drawn.align = ToAlign(style.alignment);
    const TextCache::Rendered rendered = texts_.Find(text, drawn);
    if (rendered.texture == nullptr) return {};
    // Never marked opaque, so a replay blends the label's clear surroundings.
    return Keep({rendered.texture, nullptr, {}, rendered.width, rendered.height, false});
}

void FrameArt::Prepare(std::string_view image, platform::Vector2 pixels) {
    textures_.Prepare(image, pixels.x, pixels.y);
}

render::Art::Found FrameArt::Keep(const Entry& entry) {
    entries_.push_back(entry);
    // The third entry of a frame gets handle 2. Asking twice for one picture makes two entries.
    return {static_cast<int>(entries_.size()) - 1, entry.width, entry.height, entry.opaque};
}

}  // namespace sdl2
