#pragma once

#include <string>
#include <string_view>

#include "app/overlay/FrameTiming.h"

namespace platform {
class Scene;
}
namespace sdl2 {
class Letterbox;
}
namespace services {
class AdCards;
}

// What the page's tests ask of the running game, answered as JSON in the page's own coordinates
// (CSS pixels from the canvas's top-left corner): where a finger reaches a button, the drink in
// the cup, and how the frames went. The tests play through the page's real touch and motion;
// they only look here.
class PageProbe {
public:
    // The middle of the `index`-th shown button named `name`, as {"x":..,"y":..}, or null when no
    // finger can reach it now.
    static std::string Button(platform::Scene& scene, const sdl2::Letterbox& view, std::string_view name,
                              int index);
    // The liquid: its state (gameplay/StateWater.h), its level, and where its surface stands on
    // the page with the size of a world unit there; the tea the carousel shows, as "#rrggbb";
    // how many toppings are in play; whether a shake would now remake the drink; where the cup's
    // rim has its left and right corners on the page.
    static std::string Drink(platform::Scene& scene, const sdl2::Letterbox& view);
    // The test ad's card over the game, or null: its kind and placement, whether it can be closed now and
    // whether its reward is earned, and where a finger presses its close button.
    static std::string Ad(const services::AdCards& cards, const sdl2::Letterbox& view);
    // How the frames went: how many, their work's median and 95th percentile in milliseconds
    // and the frames a second, as {"frames":..,"medianMs":..,"p95Ms":..,"framesPerSecond":..}.
    static std::string Frames(const overlay::FrameTiming::Summary& summary);
};
