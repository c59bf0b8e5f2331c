#pragma once

#include "platform/EngineHost.h"
#include "platform/Ui.h"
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
    // The lists hang in columns this far from the screen's middle, in world units.
    static constexpr float kListX = 4.5f;
    // What keeps a text clear of what stands beside it, in canvas pixels.
    static constexpr float kClearance = 24.0f;
    // The width a text over the open lists may take between them, in canvas pixels.
    static constexpr float kBetweenLists =
        2.0f * (kListX * platform::kCanvasPixelsPerUnit - kListWidth / 2.0f - kClearance);

    static GameplayPanel& Build(UiBuilder& ui, platform::SceneObject& canvas);

private:
    static void BuildLists(UiBuilder& ui, platform::SceneObject& controls, GameplayPanel& panel);
    static void BuildHints(UiBuilder& ui, platform::SceneObject& screen, GameplayPanel& panel);
    static void BuildPopup(UiBuilder& ui, platform::SceneObject& screen, GameplayPanel& panel);
};
