#include "backends/sdl2/TextCache.h"

#include <algorithm>
#include <utility>

namespace sdl2 {

namespace {

// As for pictures: about ten seconds undrawn at 60 frames a second, swept every two.
constexpr std::uint64_t kIdleFrames = 600;
constexpr std::uint64_t kSweepEvery = 120;
// The size the font is opened at; every label sets its own before it is rendered.
constexpr int kOpeningSize = 32;

std::size_t BudgetFor(int width, int height) {
    return TextCache::kScreensKept * 4u * static_cast<std::size_t>(std::max(width, 1)) *
           static_cast<std::size_t>(std::max(height, 1));
}

bool SameColour(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

bool TextCache::Style::operator==(const Style& o) const {
    return pixelSize == o.pixelSize && SameColour(colour, o.colour) && SameColour(outline, o.outline) &&
           outlineWidth == o.outlineWidth && box.width == o.box.width && box.height == o.box.height &&
           align == o.align;
}

// Until the target's size is known, the reference display's.
TextCache::TextCache(SDL_Renderer& renderer, const std::string& fontFile)
    : renderer_(renderer), budget_(BudgetFor(1080, 1920)) {
    ttfStarted_ = TTF_Init() == 0;
    if (ttfStarted_) font_.reset(TTF_OpenFont(fontFile.c_str(), kOpeningSize));
    if (!font_) SDL_Log("No font for the labels at %s: %s", fontFile.c_str(), SDL_GetError());
}

TextCache::~TextCache() {
    // Every texture and the font go before the library that made them.
    entries_.clear();
    font_.reset();
    if (ttfStarted_) TTF_Quit();
}

TextCache::Rendered TextCache::Find(std::string_view text, const Style& style) {
    if (!font_ || text.empty() || style.pixelSize <= 0) return {};
    for (Entry& entry : entries_)
        if (entry.style == style && entry.text == text) {
            entry.lastDrawn = frame_;
            return {entry.texture.get(), entry.width, entry.height};
        }
    Entry entry{std::string(text), style, nullptr, 0, 0, frame_};
    Surface surface = Render(entry.text, style);
    if (surface) {
        entry.width = surface->w;
        entry.height = surface->h;
        entry.texture.reset(SDL_CreateTextureFromSurface(&renderer_, surface.get()));
        if (entry.texture) {
            entry.bytes = 4u * static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h);
            bytes_ += entry.bytes;
            SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
        }
    }
    // A label that could not be rendered is remembered too, so it is not tried every frame.
    entries_.push_back(std::move(entry));
    const Entry& made = entries_.back();
    return {made.texture.get(), made.width, made.height};
}

Surface TextCache::Render(const std::string& text, const Style& style) {
    TTF_Font& font = *font_;
    const bool outlined = style.outlineWidth > 0 && style.outline.a != 0;
    const TextFit::Fitted fitted =
        TextFit::Fit(font, text, style.pixelSize, outlined ? style.outlineWidth : 0, style.box);
    TTF_SetFontWrappedAlign(&font, style.align);
    // The lines are broken already: SDL_ttf only keeps the breaks.
    Surface fill(TTF_RenderUTF8_Blended_Wrapped(&font, fitted.lines.c_str(), style.colour, 0));
    if (!fill || !outlined || fitted.outline <= 0) return fill;

    // The outline is the same text drawn fatter underneath; the fill sits on it, inset by the
    // outline's width.
    TTF_SetFontOutline(&font, fitted.outline);
    Surface outline(TTF_RenderUTF8_Blended_Wrapped(&font, fitted.lines.c_str(), style.outline, 0));
    TTF_SetFontOutline(&font, 0);
    if (!outline) return fill;
    SDL_SetSurfaceBlendMode(fill.get(), SDL_BLENDMODE_BLEND);
    SDL_Rect at{fitted.outline, fitted.outline, fill->w, fill->h};
    SDL_BlitSurface(fill.get(), nullptr, outline.get(), &at);
    return outline;
}

void TextCache::Resized(int width, int height) {
    budget_ = BudgetFor(width, height);
    resized_ = true;
}

void TextCache::EndFrame() {
    if (resized_) LetGo([this](const Entry& e) { return e.lastDrawn < frame_; });
    resized_ = false;
    while (bytes_ > budget_)
        if (!LetGoOfLeastLatelyDrawn()) break;
    ++frame_;
    if (frame_ % kSweepEvery != 0) return;
    LetGo([this](const Entry& e) { return e.lastDrawn + kIdleFrames < frame_; });
}

template <typename Gone>
void TextCache::LetGo(const Gone& gone) {
    std::erase_if(entries_, [&](const Entry& e) {
        if (!gone(e)) return false;
        bytes_ -= e.bytes;
        return true;
    });
}

bool TextCache::LetGoOfLeastLatelyDrawn() {
    auto oldest = entries_.end();
    for (auto e = entries_.begin(); e != entries_.end(); ++e)
        if (e->lastDrawn < frame_ && (oldest == entries_.end() || e->lastDrawn < oldest->lastDrawn))
            oldest = e;
    if (oldest == entries_.end()) return false;
    bytes_ -= oldest->bytes;
    entries_.erase(oldest);
    return true;
}

}  // namespace sdl2
