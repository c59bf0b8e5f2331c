#pragma once

#include "platform/EngineHost.h"
#include "scene/GameDefinition.h"

class UIManager;

// Every screen of the game on one canvas, with the screen manager that switches them and the
// pointer's event system. The loading screen is shown at launch; every other screen starts
// hidden and is first created when first shown.
class GameScreens {
public:
    // The liquid list offers the definition's teas; the loading screen is built when its part is.
    static UIManager& Build(platform::Scene& scene, const GameDefinition& definition);

private:
    static platform::Ref<platform::SpriteRenderer> BuildSteam(platform::Scene& scene);
};
