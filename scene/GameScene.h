#pragma once

#include "platform/EngineHost.h"
#include "scene/Catalogue.h"

class WaterController;

// The composition root: builds the game's one scene (objects, references, scene values) from
// the catalogue. The only place that knows the whole wiring.
class GameScene {
public:
    static constexpr float kOrthographicSize = 10.0f;  // the view is 20 world units tall

    // Builds into `scene`; call inside Engine::Load so every reference is set before Awake.
    static void Build(platform::Scene& scene, const Catalogue& catalogue);

private:
    static void BuildCamera(platform::Scene& scene);
    static void BuildLiquid(platform::Scene& scene, const Catalogue& catalogue);
};
