/*
 * Reports the running game as small JSON texts, so that code outside it can find a button, the
 * drink, an ad's close button or the frame times. The probes for the button, the drink and the ad
 * put positions through the letterbox, so the points match what the page shows and not the game's
 * own pixels. The drink is read from the game's singletons at each call, and a part that does not
 * exist at that moment comes out as null or is left out.
 */
#include "app/bubbletea-web/PageProbe.h"

#include <cstdint>
#include <cstdio>

#include "app/scenario/UiReach.h"
#include "backends/sdl2/AdOverlay.h"
#include "backends/sdl2/Letterbox.h"
#include "gameplay/GameplayManager.h"
#include "gameplay/ShakeDetectControll.h"
#include "gameplay/Spaceship.h"
#include "gameplay/WaterController.h"
#include "platform/EngineHost.h"
#include "platform/Ui.h"
#include "platform/WaterBody.h"
#include "screens/SelectDrinkPanel.h"
#include "screens/UIManager.h"
#include "services/AdCards.h"

namespace {

// A world point as the page shows it.
platform::Vector2 OnPage(platform::Scene& scene, const sdl2::Letterbox& view, platform::Vector3 world) {
    return view.ToWindow(platform::UiEventSystem::WorldToScreen(scene, world));
}

// The shift drops the lowest byte and keeps the upper three: 0xFF804020 gives "#ff8040". What is
// left has at most six digits, so with "#" and the ending zero it just fills the eight bytes.
std::string Hex(std::uint32_t rgba) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(rgba >> 8u));
    return text;
}

// Always four decimals, so 0.5 becomes "0.5000". JSON has no form for infinity or NaN, so the
// value must be finite.
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", static_cast<double>(value));
    return text;
}

std::string Point(platform::Vector2 at) {
    return "{\"x\":" + Number(at.x) + ",\"y\":" + Number(at.y) + "}";
}

// The cup's rim, its left and right corners as the page shows them, or null without a cup.
std::string Rim(platform::Scene& scene, const sdl2::Letterbox& view) {
    const Spaceship* cup = Spaceship::Instance();
    const platform::Transform* left = cup != nullptr ? cup->leftUpCup.get() : nullptr;
    const platform::Transform* right = cup != nullptr ? cup->rightUpCup.get() : nullptr;
    // One missing corner makes the whole rim null, so a reader never gets half of it.
    if (left == nullptr || right == nullptr) return "null";
    return "{\"left\":" + Point(OnPage(scene, view, left->position())) +
           ",\"right\":" + Point(OnPage(scene, view, right->position())) + "}";
}

}  // namespace

// Counts `index` from 0 over the visible buttons of that name, in the order the scene visits them.
// The answer is null when there are too few.
std::string PageProbe::Button(platform::Scene& scene, const sdl2::Letterbox& view, std::string_view name,
                              int index) {
    int seen = 0;
    std::string found = "null";
    scene.VisitComponents([&](platform::Component& c) {
        if (dynamic_cast<platform::UiButton*>(&c) == nullptr || c.gameObject().name() != name ||
            !UiReach::Visible(c.gameObject()))
            return true;
        // With `index` 1 the first match is passed over (0 < 1) and the second is taken (1 < 1
        // fails).
        if (seen++ < index) return true;
        if (UiReach::Reachable(scene, c.gameObject())) {
            const platform::Vector2 at = view.ToWindow(UiReach::Centre(scene, c.gameObject()));
            found = Point(at);
        }
        // Ends the visit even if the chosen button cannot be reached: the answer is then null, not
        // the next button of that name.
        return false;
    });
    return found;
}

std::string PageProbe::Drink(platform::Scene& scene, const sdl2::Letterbox& view) {
    std::string tea = "null";
    if (const UIManager* ui = UIManager::Instance())
        if (const SelectDrinkPanel* carousel = ui->selectDrinkPanel.get())
            if (const platform::UiImage* card = carousel->imageWater.get())
                if (card->sprite) tea = "\"" + Hex(card->sprite->color) + "\"";
    std::size_t toppings = 0;
    // Empty entries and toppings inactive in the hierarchy are not counted.
    if (const GameplayManager* gameplay = GameplayManager::Instance())
        for (const auto& topping : gameplay->listTopping)
            if (const platform::SceneObject* o = topping.get(); o != nullptr && o->activeInHierarchy())
                ++toppings;
    const ShakeDetectControll* shake = ShakeDetectControll::Instance();
    const bool shakeReady = shake != nullptr && shake->canShake;
    // The tail of both answers below: it starts with a comma and closes the object, so the text
    // before it must open the object and hold a member.
    const std::string shared = ",\"tea\":" + tea + ",\"toppings\":" + std::to_string(toppings) +
                               ",\"shakeReady\":" + (shakeReady ? "true" : "false") +
                               ",\"rim\":" + Rim(scene, view) + "}";
    const WaterController* water = WaterController::Instance();
    const platform::WaterBody2D* body = water != nullptr ? water->zippyWater.get() : nullptr;
    // Without a water body, "level", "surface" and "unit" are absent, not null.
    if (body == nullptr) return "{\"state\":null" + shared;
    const platform::Vector3 surface = body->transform().position();
    // Two points one world unit apart at the surface's height: if they fall at x 200 and 260 on
    // the page, "unit" is 60.
    const platform::Vector2 middle = OnPage(scene, view, {0.0f, surface.y, 0.0f});
    const platform::Vector2 across = OnPage(scene, view, {1.0f, surface.y, 0.0f});
    return "{\"state\":" + std::to_string(static_cast<int>(water->stateWater)) +
           ",\"level\":" + Number(body->height) + ",\"surface\":" + Point(middle) +
           ",\"unit\":" + Number(across.x - middle.x) + shared;
}

std::string PageProbe::Ad(const services::AdCards& cards, const sdl2::Letterbox& view) {
    if (!cards.card()) return "null";
    // The overlay's areas are measured from the picture's top; the logical pixels from its bottom.
    const sdl2::AdOverlay::Area& button = sdl2::AdOverlay::kCloseButton;
    // Takes the button's middle and flips it: in a picture 100 high, a button at y 10 and 20 high
    // has its middle at 100 - (10 + 10) = 80.
    const platform::Vector2 close =
        view.ToWindow({button.x + button.width / 2.0f, static_cast<float>(sdl2::Letterbox::kLogicalHeight) -
                                                           (button.y + button.height / 2.0f)});
    using Kind = services::AdCards::Kind;
    const Kind kind = cards.card()->kind;
    // The last branch takes every other kind, so a new kind would be reported as "interstitial"
    // until it gets its own.
    const char* kindName = kind == Kind::RewardedVideo ? "rewarded"
                           : kind == Kind::AppOpen     ? "app-open"
                                                       : "interstitial";
    return "{\"kind\":\"" + std::string(kindName) + "\",\"placement\":\"" + cards.card()->placement +
           "\",\"closeable\":" + (cards.closeable() ? "true" : "false") +
           ",\"rewardEarned\":" + (cards.rewardEarned() ? "true" : "false") + ",\"close\":" + Point(close) +
           "}";
}

std::string PageProbe::Frames(const overlay::FrameTiming::Summary& summary) {
    return "{\"frames\":" + std::to_string(summary.frames) +
           ",\"medianMs\":" + Number(static_cast<float>(summary.medianMs)) +
           ",\"p95Ms\":" + Number(static_cast<float>(summary.p95Ms)) +
           ",\"framesPerSecond\":" + Number(static_cast<float>(summary.framesPerSecond)) + "}";
}
