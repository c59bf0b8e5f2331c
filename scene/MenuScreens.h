#pragma once

#include "platform/EngineHost.h"
#include "scene/UiBuilder.h"

class LoaddingPanel;
class MainPanel;

// The loading screen, shown at launch, and the main menu.
class MenuScreens {
public:
    // How long each step of the loading label's dots lasts.
    static constexpr float kDotSeconds = 0.4f;

    static LoaddingPanel& BuildLoading(UiBuilder& ui, platform::SceneObject& canvas);
    // The menu's snapshots belong to the game's audio mixer, which the scene gives it.
    static MainPanel& BuildMain(UiBuilder& ui, platform::SceneObject& canvas);
};
