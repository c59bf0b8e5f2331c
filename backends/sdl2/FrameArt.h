#pragma once

#include <SDL.h>

#include <span>
#include <string_view>
#include <vector>

#include "backends/sdl2/TextCache.h"
#include "backends/sdl2/TextureCache.h"
#include "render/Art.h"

namespace sdl2 {

// The pictures and labels a frame's draw list names, as the texture and text caches have them:
// each found once while the list is built, and kept by its handle until the caches' frame ends.
// The tea's picture is found as pixels, for a replay that shades it on the side, or as a texture,
// for one that draws it through its shape.
class FrameArt final : public render::Art {
public:
    enum class TeaPicture { AsPixels, AsTexture };
    struct Entry {
        SDL_Texture* texture = nullptr;
        const SDL_Surface* pixels = nullptr;
        // For a large picture that is mostly clear, the parts of its pixels that show anything.
        std::span<const SDL_Rect> visible;
        // The raster's pixels, from the texture's top left corner.
        int width = 0;
        int height = 0;
        bool opaque = false;
    };

    FrameArt(TextureCache& textures, TextCache& texts, TeaPicture teaPicture);

    // Forgets the last frame's handles.
    void BeginFrame() { entries_.clear(); }
    const Entry& operator[](int handle) const { return entries_[static_cast<std::size_t>(handle)]; }

    Found FindPicture(std::string_view image, platform::Vector2 pixels) override;
    Found FindTeaPicture(std::string_view image, platform::Vector2 pixels) override;
    Found FindLabel(std::string_view text, const LabelStyle& style) override;
    void Prepare(std::string_view image, platform::Vector2 pixels) override;

private:
    Found Keep(const Entry& entry);

    TextureCache& textures_;
    TextCache& texts_;
    TeaPicture teaPicture_;
    std::vector<Entry> entries_;
};

}  // namespace sdl2
