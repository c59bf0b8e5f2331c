#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <string>

namespace sdl2 {

// The line of text that lists the controls, shown over the bottom of the window until hidden
// again (H toggles it). Drawn in the window's own pixels, not in the game's picture, so it stays
// readable in the hand-held view while the phone is on its side.
class ControlsOverlay {
public:
    static constexpr const char* kText =
        "Mouse or touch: tap and hold   A/D or Left/Right: turn the phone   W/S or Up/Down: tip it   "
        "Shift: hold the pose   Space: shake   Right button: drag to turn, flick to shake   "
        "V: hand-held view   H: hide this";

    ControlsOverlay(SDL_Renderer& renderer, std::string fontPath);
    ~ControlsOverlay();
    ControlsOverlay(const ControlsOverlay&) = delete;
    ControlsOverlay& operator=(const ControlsOverlay&) = delete;

    void Toggle() { shown_ = !shown_; }
    bool shown() const { return shown_; }
    // Draws the text across the bottom of a window of `width` x `height` pixels, if shown.
    void Draw(int width, int height);

private:
    // Lays the text out again for a window of this size; false when the font cannot be read.
    bool Prepare(int width, int height);

    struct CloseFont {
        void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
    };
    struct DestroyTexture {
        void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    };

    SDL_Renderer& renderer_;
    std::string fontPath_;
    bool ttf_ = false;
    bool shown_ = false;
    bool fontMissing_ = false;
    int laidOutWidth_ = 0;
    int laidOutHeight_ = 0;
    std::unique_ptr<TTF_Font, CloseFont> font_;
    std::unique_ptr<SDL_Texture, DestroyTexture> text_;
    int textWidth_ = 0;
    int textHeight_ = 0;
};

}  // namespace sdl2
