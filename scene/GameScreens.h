#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/EngineHost.h"
#include "scene/GameDefinition.h"

class UIManager;

// Every screen of the game on one canvas, with the screen manager that switches them and the
// pointer's event system. The loading screen is shown at launch; every other screen starts
// hidden and is first created when first shown.
class GameScreens {
public:
    // The screens and popups a player sees: the full screens, one shown at a time, then the two
    // drawn over the gameplay screen. Traces and the page's tests follow the game by these names
    // of their objects, in this order.
    enum Screen : std::size_t {
        Loading,
        Main,
        SelectDrink,
        Gameplay,
        ListWater,
        DiySlots,
        Shake,
        UnlockPopup
    };
    static constexpr std::size_t kFullScreens = Shake;
    static constexpr std::array<std::string_view, 8> kNames = {
        "LoaddingPanel",  "MainPanel", "SelectDrinkPanel", "GameplayPanel",
        "ListWaterPanel", "DIYPanel",  "ShakePanel",       "PopupUnlockToppings"};
    static std::string Name(Screen screen) { return std::string(kNames[screen]); }

    // The liquid list offers the definition's teas; the loading screen is built when its part is.
    static UIManager& Build(platform::Scene& scene, const GameDefinition& definition);

private:
    static platform::Ref<platform::SpriteRenderer> BuildSteam(platform::Scene& scene);
};
