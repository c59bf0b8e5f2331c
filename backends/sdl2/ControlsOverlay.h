#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <string>

#include "backends/sdl2/SdlHandles.h"

namespace sdl2 {

// The strip of text that lists the controls, shown over the bottom of the window until hidden
// again (H toggles it). Drawn in the window's own pixels, not in the game's picture, so it stays
// readable in the hand-held view while the phone is on its side. Each control stays whole on its line: the
// lines break only between them.
class ControlsOverlay {
public:
    static constexpr std::array<const char*, 8> kControls{"Mouse or touch: tap and hold",
                                                          "A/D or Left/Right: turn the phone",
                                                          "W/S or Up/Down: tip it",
                                                          "Shift: hold the pose",
                                                          "Space: shake",
                                                          "Right button: drag to turn, flick to shake",
                                                          "V: hand-held view",
                                                          "H: hide this"};

    ControlsOverlay(SDL_Renderer& renderer, std::string fontPath);
    ~ControlsOverlay();
    ControlsOverlay(const ControlsOverlay&) = delete;
    ControlsOverlay& operator=(const ControlsOverlay&) = delete;

    void Toggle() { shown_ = !shown_; }
    bool shown() const { return shown_; }
    // Draws the strip across a window of `width` x `height` pixels, if shown, standing on the
    // row `bottom` (above what must stay in sight below it: the banner ad).
    void Draw(int width, int height, int bottom);
    // The lines as last laid out, a line break between them.
    const std::string& lines() const { return lines_; }

private:
    // Lays the text out again for a window of this size; false when the font cannot be read.
    bool Prepare(int width, int height);

    SDL_Renderer& renderer_;
    std::string fontPath_;
    bool ttf_ = false;
    bool shown_ = false;
    bool fontMissing_ = false;
    int laidOutWidth_ = 0;
    int laidOutHeight_ = 0;
    Font font_;
    Texture text_;
    std::string lines_;
    int textWidth_ = 0;
    int textHeight_ = 0;
};

}  // namespace sdl2
