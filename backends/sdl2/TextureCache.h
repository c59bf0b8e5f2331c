#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "backends/sdl2/SdlHandles.h"

namespace sdl2 {

// The game's pictures as textures. An SVG is drawn by SDL2_image at the size it is shown at, so it
// stays sharp at any window size; sizes are rounded up to steps of half an octave, so that a
// picture growing or shrinking in an animation is drawn a handful of times, not every frame. A
// PNG is read once at its own size. A file that is missing or unreadable is tried once and then
// reads as none, and the caller draws its flat colour. Textures not drawn for a while are let go.
class TextureCache {
public:
    TextureCache(SDL_Renderer& renderer, std::string resourceDir);

    // The picture `image` (a path in the resource tree) for drawing over about `width` x `height`
    // pixels, or none.
    SDL_Texture* Find(std::string_view image, float width, float height);
    // Called once a frame: lets go of textures that have not been drawn for a while.
    void EndFrame();

    // The raster size for a drawn size: the next step of half an octave, within the renderer's
    // limits.
    static int RasterSize(float pixels);

private:
    struct Raster {
        int width = 0;
        int height = 0;
        Texture texture;
        std::uint64_t lastDrawn = 0;
    };
    struct Picture {
        std::string path;
        bool unreadable = false;
        bool vector = false;
        std::vector<char> svg;  // the file, read once, drawn at each raster size
        std::vector<Raster> rasters;
    };
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    Picture& Load(std::string_view image);
    SDL_Texture* Rasterise(Picture& picture, int width, int height);

    SDL_Renderer& renderer_;
    std::string resourceDir_;
    std::unordered_map<std::string, Picture, NameHash, std::equal_to<>> pictures_;
    std::uint64_t frame_ = 0;
};

}  // namespace sdl2
