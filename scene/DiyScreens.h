#pragma once

#include <cstddef>

#include "platform/EngineHost.h"
#include "scene/UiBuilder.h"

class ListWaterPanel;
class DIYPanel;

// The DIY mode's screens: the liquid list (a grid of liquid buttons with a check mark, Back and
// OK) and the slot screen of saved drinks.
class DiyScreens {
public:
    static constexpr std::size_t kMaxLiquids = 10;  // two rows of five
    static constexpr std::size_t kSlots = 4;

    // Offers the first `liquids` teas, at most kMaxLiquids.
    static ListWaterPanel& BuildLiquidList(UiBuilder& ui, platform::SceneObject& canvas, std::size_t liquids);
    static DIYPanel& BuildSlots(UiBuilder& ui, platform::SceneObject& canvas);
};
