#include "backends/sdl2/ControlsOverlay.h"

#include <algorithm>
#include <utility>

#include "backends/sdl2/TextFit.h"

namespace sdl2 {

namespace {
// Cream text on a dark brown band: the game's own colours, never pure black. The band lets
// nothing through, so that its text is all that shows where it lies.
constexpr SDL_Color kInk{255, 248, 236, 255};
constexpr SDL_Color kBandColour{61, 39, 35, 255};
// The spaces inside a control do not break: a line ends only between controls.
constexpr const char* kNoBreakSpace = "\xC2\xA0";
constexpr const char* kBetweenControls = "   ";

std::string ControlsText() {
    std::string text;
    for (const char* control : ControlsOverlay::kControls) {
        if (!text.empty()) text += kBetweenControls;
        for (const char* c = control; *c != '\0'; ++c) {
            if (*c == ' ')
                text += kNoBreakSpace;
            else
                text += *c;
        }
    }
    return text;
}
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
    const int size = std::max(12, height / 56);
    if (font_ == nullptr) font_.reset(TTF_OpenFont(fontPath_.c_str(), size));
    if (font_ == nullptr) {
        SDL_Log("no font for the controls at %s: %s", fontPath_.c_str(), TTF_GetError());
        fontMissing_ = true;
        return false;
    }
    TTF_SetFontWrappedAlign(font_.get(), TTF_WRAPPED_ALIGN_CENTER);
    // At most a third of the window's height; a narrow window shrinks the text to keep to it.
    const int margin = width / 20;
    const TextFit::Fitted fitted =
        TextFit::Fit(*font_, ControlsText(), size, 0, {std::max(1, width - 2 * margin), height / 3});
    lines_ = fitted.lines;
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font_.get(), lines_.c_str(), kInk, 0);
    if (surface == nullptr) return false;
    text_.reset(SDL_CreateTextureFromSurface(&renderer_, surface));
    textWidth_ = surface->w;
    textHeight_ = surface->h;
    SDL_FreeSurface(surface);
    return text_ != nullptr;
}

void ControlsOverlay::Draw(int width, int height, int bottom) {
    if (!shown_ || !Prepare(width, height)) return;
    const int padding = textHeight_ / 6 + 4;
    const int bandHeight = textHeight_ + 2 * padding;
    const SDL_Rect band{0, std::max(0, bottom - bandHeight), width, bandHeight};
    SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(&renderer_, kBandColour.r, kBandColour.g, kBandColour.b, kBandColour.a);
    SDL_RenderFillRect(&renderer_, &band);
    const SDL_Rect where{(width - textWidth_) / 2, band.y + padding, textWidth_, textHeight_};
    SDL_RenderCopy(&renderer_, text_.get(), nullptr, &where);
}

}  // namespace sdl2
