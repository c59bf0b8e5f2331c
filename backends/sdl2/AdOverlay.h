#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>

#include "backends/sdl2/Letterbox.h"
#include "backends/sdl2/TextCache.h"
#include "platform/host/Vector2.h"
#include "services/AdCards.h"
#include "services/LocalAdNetwork.h"

namespace sdl2 {

// What the local ad networks show on the phone's screen, drawn over the game's picture: a
// full-screen ad as a grey test card with its close button, the banner as a grey strip along the
// bottom edge while it is shown. Presses on them are the ads' own and never reach the game.
// Laid out in the reference display's logical pixels, from its top-left corner.
class AdOverlay {
public:
    struct Area {
        float x, y, width, height;
        bool Contains(platform::Vector2 topDown) const {
            return topDown.x >= x && topDown.x < x + width && topDown.y >= y && topDown.y < y + height;
        }
    };
    // A standard banner is 50 points tall; a phone of the reference display has three pixels to the point.
    static constexpr Area kBanner{0.0f, 1770.0f, 1080.0f, 150.0f};
    static constexpr Area kCard{60.0f, 160.0f, 960.0f, 1600.0f};
    static constexpr Area kCloseButton{730.0f, 190.0f, 260.0f, 110.0f};

    // Everything named belongs to the window and the services bundle, which outlive the overlay.
    AdOverlay(SDL_Renderer& renderer, const std::string& fontFile, services::AdCards& cards,
              const services::LocalAdNetwork& network);

    // Whether the event is a press on an ad, which the ad takes: a press on a card's close
    // button closes it. Points map through `view`, as the game's pointer does.
    bool Takes(const SDL_Event& event, const Letterbox& view);
    // Draws what is on screen over a picture of `picture` pixels, into the current target.
    void Draw(Letterbox::Size picture);

    bool covers() const { return cards_.card().has_value(); }
    // The share of the picture's height the banner takes at its bottom while it is shown alone.
    float bottomShare() const;

private:
    void DrawCard(const services::AdCards::Card& card);
    void DrawCloseButton();
    void DrawBanner();
    void Fill(const Area& area, SDL_Color colour);
    // `text` centred in `box` at `pixelSize` logical pixels, or smaller where it would not fit
    // (TextFit): never broken inside a word, never over the box's edge.
    void Label(std::string_view text, const Area& box, int pixelSize, SDL_Color colour);

    SDL_Renderer& renderer_;
    TextCache texts_;
    services::AdCards& cards_;
    const services::LocalAdNetwork& network_;
    float scale_ = 1.0f;  // picture pixels to the logical pixel, while drawing
};

}  // namespace sdl2
