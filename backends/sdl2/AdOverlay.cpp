/*
 * Draws test ads over the game's picture and picks out the pointer events that belong to them.
 * Takes turns an SDL event into a pointer and, once its press lands on an ad, claims that
 * pointer's moves and its lift too. Draw paints the banner first and a full-screen card over it,
 * reading both states afresh each time. Areas are in logical pixels with y running down from the
 * top; Draw sets the scale that Fill and Label turn them into output pixels with, so those two
 * rely on Draw having run first.
 */
#include "backends/sdl2/AdOverlay.h"

#include <algorithm>
#include <cmath>

namespace sdl2 {

namespace {

// Neutral greys, none of the game's warm colours: nobody takes a test ad for a part of the game.
constexpr SDL_Color kBackdrop{97, 97, 97, 255};
constexpr SDL_Color kCardColour{224, 224, 224, 255};
constexpr SDL_Color kBannerColour{189, 189, 189, 255};
constexpr SDL_Color kEdge{117, 117, 117, 255};
constexpr SDL_Color kButton{66, 66, 66, 255};
constexpr SDL_Color kInk{48, 48, 48, 255};
constexpr SDL_Color kButtonInk{250, 250, 250, 255};

// A row of the card across its width, clear of its edges, from `top` down `height` logical pixels.
constexpr AdOverlay::Area CardRow(float top, float height) {
    constexpr float kInset = 40.0f;
    return {AdOverlay::kCard.x + kInset, top, AdOverlay::kCard.width - 2.0f * kInset, height};
}
// The close button's label keeps clear of its sides.
constexpr AdOverlay::Area kCloseLabel{AdOverlay::kCloseButton.x + 14.0f, AdOverlay::kCloseButton.y,
                                      AdOverlay::kCloseButton.width - 28.0f, AdOverlay::kCloseButton.height};
// The banner's label, below its top edge.
constexpr AdOverlay::Area kBannerLabel{AdOverlay::kBanner.x + 20.0f, AdOverlay::kBanner.y + 6.0f,
                                       AdOverlay::kBanner.width - 40.0f, AdOverlay::kBanner.height - 6.0f};

const char* KindName(services::AdCards::Kind kind) {
    switch (kind) {
        case services::AdCards::Kind::Interstitial:
            return "Interstitial";
        case services::AdCards::Kind::RewardedVideo:
            return "Rewarded video";
        case services::AdCards::Kind::AppOpen:
            return "App-open ad";
    }
    // Reached only by a kind without a case above.
    return "";
}

// Rounds up, so a countdown does not show 0 while time is left: 0.2 gives "1" and 4.0 gives "4".
std::string WholeSeconds(double seconds) {
    return std::to_string(static_cast<int>(std::ceil(seconds)));
}

}  // namespace

AdOverlay::AdOverlay(SDL_Renderer& renderer, const std::string& fontFile, services::AdCards& cards,
                     const services::LocalAdNetwork& network)
    : renderer_(renderer), texts_(renderer, fontFile), cards_(cards), network_(network) {}

std::optional<AdOverlay::PointerEvent> AdOverlay::PointerOf(const SDL_Event& event, const Letterbox& view) {
    using Kind = PointerEvent::Kind;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also makes up mouse events from touches. Without this test one tap would count
            // twice, as a finger and as the mouse.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            return PointerEvent{event.type == SDL_MOUSEBUTTONDOWN ? Kind::Down : Kind::Up,
                                {},
                                {static_cast<float>(event.button.x), static_cast<float>(event.button.y)}};
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            return PointerEvent{
                Kind::Move, {}, {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}};
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // SDL's fingers made up from the mouse are the mouse, heard as itself.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            // SDL gives a finger's place as a share of the window, while the mouse comes in window
            // units: 0.5 across a window 800 wide becomes 400. The finger's id keeps several
            // touches apart in the held list.
            return PointerEvent{event.type == SDL_FINGERDOWN ? Kind::Down
                                : event.type == SDL_FINGERUP ? Kind::Up
                                                             : Kind::Move,
                                {false, event.tfinger.fingerId},
                                {event.tfinger.x * static_cast<float>(view.window().width),
                                 event.tfinger.y * static_cast<float>(view.window().height)}};
        default:
            break;
    }
    return std::nullopt;
}

// True when the event belongs to an ad. Only a press is tested against the ads' areas; moves and
// lifts follow whatever their press did.
bool AdOverlay::Takes(const SDL_Event& event, const Letterbox& view) {
    const std::optional<PointerEvent> pointer = PointerOf(event, view);
    if (!pointer) return false;
    const auto held = std::find(held_.begin(), held_.end(), pointer->by);
    if (pointer->kind != PointerEvent::Kind::Down) {
        // This pointer's press was not on an ad, so its moves and lift are not either, even when
        // it has slid onto one.
        if (held == held_.end()) return false;
        if (pointer->kind == PointerEvent::Kind::Up) held_.erase(held);
        return true;
    }
    // A press by a pointer still held means its lift went astray (outside the window, say):
    // the new press starts afresh.
    if (held != held_.end()) held_.erase(held);
    if (!PressOnAd(pointer->windowPoint, view)) return false;
    // A press that closes the card is held as well, so its lift is still claimed after the card
    // has gone.
    held_.push_back(pointer->by);
    return true;
}

bool AdOverlay::PressOnAd(platform::Vector2 windowPoint, const Letterbox& view) {
    const platform::Vector2 logical = view.ToLogical(windowPoint);
    // Logical points count y up from the bottom and the areas count it down from the top, so y is
    // flipped: a point at the full logical height becomes 0.
    const platform::Vector2 topDown{logical.x, static_cast<float>(Letterbox::kLogicalHeight) - logical.y};
    if (cards_.card()) {
        if (kCloseButton.Contains(topDown)) cards_.Close();
        // Anywhere else on a full-screen ad the press is the ad's too, as on a phone.
        return true;
    }
    // Reached only without a card, since a card claims presses over the banner too.
    return network_.bannerShown() && kBanner.Contains(topDown);
}

void AdOverlay::Draw(Letterbox::Size picture) {
    // Labels are rendered for one output size, so the text cache hears of a new size before
    // anything is drawn at it.
    if (picture.width != drawnAt_.width || picture.height != drawnAt_.height) {
        drawnAt_ = picture;
        texts_.Resized(picture.width, picture.height);
    }
    // Taken from the width alone and used on both axes, so the picture must keep the logical
    // proportions. A picture half the logical width gives 0.5.
    scale_ = static_cast<float>(picture.width) / static_cast<float>(Letterbox::kLogicalWidth);
    // Fills replace what is below them; the colours here are all opaque.
    SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_NONE);
    if (network_.bannerShown()) DrawBanner();
    if (const auto& card = cards_.card()) DrawCard(*card);
    texts_.EndFrame();
}

// The part of the picture's height that the banner takes, as a share rather than in pixels, so it
// holds at any picture size.
float AdOverlay::bottomShare() const {
    if (!network_.bannerShown() || covers()) return 0.0f;
    return kBanner.height / static_cast<float>(Letterbox::kLogicalHeight);
}

void AdOverlay::DrawCard(const services::AdCards::Card& card) {
    Fill({0.0f, 0.0f, static_cast<float>(Letterbox::kLogicalWidth),
          static_cast<float>(Letterbox::kLogicalHeight)},
         kBackdrop);
    Fill(kCard, kEdge);
    // Painted 8 logical pixels inside the edge-coloured fill on each side, which leaves that much
    // of it showing as a border.
    Fill({kCard.x + 8.0f, kCard.y + 8.0f, kCard.width - 16.0f, kCard.height - 16.0f}, kCardColour);
    // Rows are placed by hand: this one runs from 630 to 786, and the next starts at 816. A taller
    // row has to stay clear of the top of the one below it.
    Label("Test ad", CardRow(630.0f, 156.0f), 120, kInk);
    Label(KindName(card.kind), CardRow(816.0f, 80.0f), 64, kInk);
    Label("Placement", CardRow(925.0f, 60.0f), 44, kInk);
    Label(card.placement, CardRow(985.0f, 50.0f), 36, kInk);
    if (card.kind == services::AdCards::Kind::RewardedVideo) {
        const std::string reward = cards_.rewardEarned()
                                       ? "Reward earned"
                                       : "Reward in " + WholeSeconds(cards_.secondsToWait()) + " s";
        Label(reward, CardRow(1156.0f, 80.0f), 64, kInk);
    }
    DrawCloseButton();
}

// DrawCard calls this with a card up, which the dereference of the card further down relies on.
void AdOverlay::DrawCloseButton() {
    if (!cards_.closeable()) {
        // While the wait lasts there is only grey text, with no button filled in behind it.
        Label("Close in " + WholeSeconds(cards_.secondsToWait()), kCloseLabel, 44, kEdge);
        return;
    }
    Fill(kCloseButton, kButton);
    // Before the reward, closing the video skips it.
    const bool skips =
        cards_.card()->kind == services::AdCards::Kind::RewardedVideo && !cards_.rewardEarned();
    Label(skips ? "Skip" : "Close", kCloseLabel, 48, kButtonInk);
}

void AdOverlay::DrawBanner() {
    Fill(kBanner, kBannerColour);
    Fill({kBanner.x, kBanner.y, kBanner.width, 6.0f}, kEdge);
    Label(std::string("Test ad   Banner: ") + services::LocalAdNetwork::kBannerPlacement, kBannerLabel, 44,
          kInk);
}

void AdOverlay::Fill(const Area& area, SDL_Color colour) {
    const SDL_FRect rect{area.x * scale_, area.y * scale_, area.width * scale_, area.height * scale_};
    SDL_SetRenderDrawColor(&renderer_, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderFillRectF(&renderer_, &rect);
}

void AdOverlay::Label(std::string_view text, const Area& box, int pixelSize, SDL_Color colour) {
    TextCache::Style style;
    // Text is rendered at its final size instead of being stretched: 44 at a scale of 0.5 becomes
    // 22. The floor of 1 keeps a tiny picture from asking for size 0.
    style.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(pixelSize) * scale_)));
    style.colour = colour;
    style.box = {static_cast<int>(box.width * scale_), static_cast<int>(box.height * scale_)};
    const TextCache::Rendered label = texts_.Find(text, style);
    // Without a texture there is nothing to copy, and the label is left out.
    if (label.texture == nullptr) return;
    const float width = static_cast<float>(label.width);
    const float height = static_cast<float>(label.height);
    // Centres the label on the box; its own size is already in output pixels, so only the box is
    // scaled. A box at x 100 and 400 wide, at a scale of 0.5, has its middle at 150, and a label
    // 120 wide starts at 90.
    const SDL_FRect where{(box.x + box.width / 2.0f) * scale_ - width / 2.0f,
                          (box.y + box.height / 2.0f) * scale_ - height / 2.0f, width, height};
    SDL_RenderCopyF(&renderer_, label.texture, nullptr, &where);
}

}  // namespace sdl2
