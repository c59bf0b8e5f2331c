#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backends/sdl2/SdlHandles.h"
#include "backends/sdl2/TextFit.h"

namespace sdl2 {

// Labels rendered by SDL2_ttf in the game's rounded font at the pixel size they are shown at,
// laid out in their boxes (TextFit: broken between words, shrunk when they would not fit), each
// kept as a texture until it has not been drawn for a while, or was drawn for the window's old
// size once it has another: a label that stays the same is laid out and rendered once. Beyond
// kScreensKept screens' worth of pixels, the labels drawn least lately go first. Without the
// font, no text is drawn.
class TextCache {
public:
    struct Style {
        int pixelSize = 0;
        SDL_Color colour{};
        SDL_Color outline{};
        int outlineWidth = 0;  // pixels; none when 0 or when the outline's colour is transparent
        TextFit::Box box;      // what the label may cover, in pixels
        int align = TTF_WRAPPED_ALIGN_CENTER;
        bool operator==(const Style& o) const;
    };
    struct Rendered {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    explicit TextCache(SDL_Renderer& renderer, const std::string& fontFile);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // `text` in `style`, or none when there is no font or nothing to draw.
    Rendered Find(std::string_view text, const Style& style);
    // Called at the start of the first frame drawn over a target of another size than the frame
    // before, with its new size in pixels: the labels drawn for the old size go at the end of
    // that frame, but those it draws too.
    void Resized(int width, int height);
    // Called once a frame: lets go of labels that have not been drawn for a while, were drawn for
    // an old size, or are more than the cache keeps.
    void EndFrame();
    // The bytes of pixels in the labels' textures, and the most kept past a frame (but what that
    // frame drew): kScreensKept times the target's.
    std::size_t bytes() const { return bytes_; }
    std::size_t budget() const { return budget_; }
    static constexpr std::size_t kScreensKept = 2;

private:
    struct Entry {
        std::string text;
        Style style;
        Texture texture;
        int width = 0;
        int height = 0;
        std::uint64_t lastDrawn = 0;
        std::size_t bytes = 0;
    };

    Surface Render(const std::string& text, const Style& style);
    // Lets go of the entries that `gone` picks, counting their bytes off.
    template <typename Gone>
    void LetGo(const Gone& gone);
    // Lets go of the label drawn least lately, but not in this frame; false when none is left.
    bool LetGoOfLeastLatelyDrawn();

    SDL_Renderer& renderer_;
    bool ttfStarted_ = false;
    Font font_;
    std::vector<Entry> entries_;
    std::uint64_t frame_ = 0;
    std::size_t bytes_ = 0;
    std::size_t budget_;
    bool resized_ = false;  // this frame is the first at the target's size
};

}  // namespace sdl2
