#pragma once

#include "platform/EngineHost.h"
#include "scene/UiBuilder.h"

class GameplayPanel;

// The UI over the cup: Back, the topping list on the right and the background list on the left
// (each opened by the button above it, hanging down from there), the DIY hints, the prompt to
// shake for another drink, and the unlock popup on top.
class GameplayScreen {
public:
    static constexpr float kListWidth = 170.0f;       // canvas pixels
    static constexpr float kToppingSpacing = 160.0f;  // one topping button's slot
    static constexpr float kBackgroundSpacing = 215.0f;

    static GameplayPanel& Build(UiBuilder& ui, platform::SceneObject& canvas);

private:
    static void BuildLists(UiBuilder& ui, platform::SceneObject& controls, GameplayPanel& panel);
    static void BuildHints(UiBuilder& ui, platform::SceneObject& screen, GameplayPanel& panel);
    static void BuildPopup(UiBuilder& ui, platform::SceneObject& screen, GameplayPanel& panel);
};
