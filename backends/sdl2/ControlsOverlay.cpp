#include "backends/sdl2/ControlsOverlay.h"

#include <algorithm>

namespace sdl2 {

namespace {
// Cream text on a translucent dark brown band: the game's own colours, never pure black.
constexpr SDL_Color kInk{255, 248, 236, 255};
constexpr SDL_Color kBandColour{61, 39, 35, 200};
}  // namespace

ControlsOverlay::ControlsOverlay(SDL_Renderer& renderer, std::string fontPath)
    : renderer_(renderer), fontPath_(std::move(fontPath)) {
    // SDL_ttf counts its users: the scene's renderer may hold it too.
    ttf_ = TTF_Init() == 0;
    if (!ttf_) SDL_Log("no text for the controls: %s", TTF_GetError());
}

ControlsOverlay::~ControlsOverlay() {
    text_.reset();
    font_.reset();
    if (ttf_) TTF_Quit();
}

bool ControlsOverlay::Prepare(int width, int height) {
    if (!ttf_ || fontMissing_) return false;
    if (text_ != nullptr && width == laidOutWidth_ && height == laidOutHeight_) return true;
    text_.reset();
    laidOutWidth_ = width;
    laidOutHeight_ = height;
    // About 56 lines of text to the window's height, never smaller than a readable 12 pixels.
    font_.reset(TTF_OpenFont(fontPath_.c_str(), std::max(12, height / 56)));
    if (font_ == nullptr) {
        SDL_Log("no font for the controls at %s: %s", fontPath_.c_str(), TTF_GetError());
        fontMissing_ = true;
        return false;
    }
    TTF_SetFontWrappedAlign(font_.get(), TTF_WRAPPED_ALIGN_CENTER);
    const int margin = width / 20;
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
        font_.get(), kText, kInk, static_cast<Uint32>(std::max(1, width - 2 * margin)));
    if (surface == nullptr) return false;
    text_.reset(SDL_CreateTextureFromSurface(&renderer_, surface));
    textWidth_ = surface->w;
    textHeight_ = surface->h;
    SDL_FreeSurface(surface);
    return text_ != nullptr;
}

void ControlsOverlay::Draw(int width, int height) {
    if (!shown_ || !Prepare(width, height)) return;
    const int padding = textHeight_ / 6 + 4;
    const SDL_Rect band{0, height - textHeight_ - 2 * padding, width, textHeight_ + 2 * padding};
    SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(&renderer_, kBandColour.r, kBandColour.g, kBandColour.b, kBandColour.a);
    SDL_RenderFillRect(&renderer_, &band);
    const SDL_Rect where{(width - textWidth_) / 2, band.y + padding, textWidth_, textHeight_};
    SDL_RenderCopy(&renderer_, text_.get(), nullptr, &where);
}

}  // namespace sdl2
