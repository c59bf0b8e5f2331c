#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/sdl2/Letterbox.h"
#include "backends/sdl2/TextCache.h"
#include "platform/host/Vector2.h"
#include "services/AdCards.h"
#include "services/LocalAdNetwork.h"

namespace sdl2 {

// What the local ad networks show on the phone's screen, drawn over the game's picture: a
// full-screen ad as a grey test card with its close button, the banner as a grey strip along the
// bottom edge while it is shown. Presses on them are the ads' own and never reach the game, nor
// do their moves and lifts. Laid out in the reference display's logical pixels, from its top-left
// corner.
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

    // Whether the event is the ads': a press on an ad, which the ad takes (a press on a card's
    // close button closes it), and that press's moves and its lift, wherever they go and even
    // once its ad is gone, since a press that was never the game's must not end or move in it.
    // Points map through `view`, as the game's pointer does. SDL's mouse copy of a finger is
    // left to the game's input, which leaves it out: the finger itself is the ad's.
    bool Takes(const SDL_Event& event, const Letterbox& view);
    // Draws what is on screen over a picture of `picture` pixels, into the current target.
    void Draw(Letterbox::Size picture);

    bool covers() const { return cards_.card().has_value(); }
    // The share of the picture's height the banner takes at its bottom while it is shown alone.
    float bottomShare() const;

private:
    // A pointer that presses: the mouse's left button, or one finger of a touch screen.
    struct Pointer {
        bool mouse = true;
        SDL_FingerID finger = 0;
        bool operator==(const Pointer&) const = default;
    };
    struct PointerEvent {
        enum class Kind { Down, Move, Up } kind;
        Pointer by;
        platform::Vector2 windowPoint;
    };
    static std::optional<PointerEvent> PointerOf(const SDL_Event& event, const Letterbox& view);
    // Whether a press at a window point lands on an ad, which it then acts on.
    bool PressOnAd(platform::Vector2 windowPoint, const Letterbox& view);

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
    float scale_ = 1.0f;             // picture pixels to the logical pixel, while drawing
    Letterbox::Size drawnAt_{0, 0};  // the picture's size in the frame before
    std::vector<Pointer> held_;      // the presses the ads took that have not lifted yet
};

}  // namespace sdl2
