#pragma once

#include <SDL.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "backends/sdl2/SdlHandles.h"

namespace sdl2 {

// Small pictures copied into one large texture, so that a frame draws them all, and its flat
// colours (from a white corner of it), in few calls of the renderer. Each is kept under its name
// and size, for the same picture drawn at the same size is the same raster; once the atlas is
// full it starts afresh. It draws into itself, so it takes pictures between frames' draws: the
// renderer must allow target textures.
class PictureAtlas {
public:
    // The largest side of a picture it takes, in pixels: a topping's or an icon's.
    static constexpr int kLargestPicture = 256;

    explicit PictureAtlas(SDL_Renderer& renderer);

    // Whether it takes pictures at all: it needs a target texture of its size.
    bool usable() const { return texture_ != nullptr; }
    SDL_Texture* texture() const { return texture_.get(); }
    // Where white lies on it, for flat colours.
    SDL_FPoint white() const { return white_; }

    // Copies `texture`, a picture's raster of `width` x `height` pixels, into the atlas unless it
    // is there already, and marks it as drawn this frame; false when it does not fit.
    bool Take(std::string_view name, int width, int height, SDL_Texture& texture);
    // Ends the copies of a frame: what is drawn next goes to the target before them again.
    void EndTaking();
    // Where a picture taken lies on the atlas, in its texture coordinates; none when it is not in
    // it.
    const SDL_FRect* Find(std::string_view name, int width, int height) const;

private:
    struct Key {
        std::string name;
        int width;
        int height;
        bool operator==(const Key&) const = default;
    };
    struct KeyView {
        std::string_view name;
        int width;
        int height;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(const KeyView& k) const;
        std::size_t operator()(const Key& k) const { return (*this)(KeyView{k.name, k.width, k.height}); }
    };
    struct KeyEqual {
        using is_transparent = void;
        bool operator()(const KeyView& a, const Key& b) const {
            return a.name == b.name && a.width == b.width && a.height == b.height;
        }
        bool operator()(const Key& a, const KeyView& b) const { return (*this)(b, a); }
        bool operator()(const Key& a, const Key& b) const { return a == b; }
    };

    // A place for a raster of `width` x `height`, on the current shelf or a new one below it.
    bool Place(int width, int height, SDL_Rect& at);
    // Empties the atlas, keeping only its white corner.
    void Clear();
    bool Target();

    SDL_Renderer& renderer_;
    Texture texture_;
    int side_ = 0;
    SDL_FPoint white_{};
    // The shelf being filled: its top, its height and how far along it is taken.
    int shelfTop_ = 0;
    int shelfHeight_ = 0;
    int shelfUsed_ = 0;
    // What is drawn on while it takes pictures, put back after: SDL sets a target's whole size as
    // its viewport and clips nothing, and the window draws into part of a larger texture.
    bool targeted_ = false;
    SDL_Texture* formerTarget_ = nullptr;
    SDL_Rect formerViewport_{};
    SDL_FPoint formerScale_{1.0f, 1.0f};
    bool formerClipped_ = false;
    SDL_Rect formerClip_{};
    std::unordered_map<Key, SDL_FRect, KeyHash, KeyEqual> places_;
};

}  // namespace sdl2
