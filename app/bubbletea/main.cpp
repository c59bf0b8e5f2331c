// The headless game: builds the real scene on the deterministic backend and plays a short
// session (a normal drink, a remake, a hold-to-fill), printing what the game does. It runs the
// same code the windowed game will, without a window.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

#include "app/bubbletea/DemoNarrator.h"
#include "backends/headless/HeadlessPlatform.h"
#include "engine/Engine.h"
#include "gameplay/WaterController.h"
#include "scene/Catalogue.h"
#include "scene/GameResources.h"
#include "scene/GameScene.h"

namespace {

struct Options {
    double fps = 60.0;
    std::string catalogue = std::string(BUBBLETEA_RESOURCE_DIR) + "/catalogue.txt";
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--fps" && i + 1 < argc) {
            char* end = nullptr;
            options.fps = std::strtod(argv[++i], &end);
            if (end == nullptr || *end != '\0' || options.fps < 1.0 || options.fps > 1000.0) {
                std::fprintf(stderr,
                             "bubbletea: --fps expects a number of frames per second from 1 to 1000\n");
                return false;
            }
        } else if (arg == "--catalogue" && i + 1 < argc) {
            options.catalogue = argv[++i];
        } else {
            std::fprintf(stderr, "usage: bubbletea [--fps N] [--catalogue FILE]\n");
            return false;
        }
    }
    return true;
}

// Runs frames until `done` holds, at most `limit` seconds of game time.
bool RunUntil(engine::Engine& engine, double limit, const std::function<bool()>& done) {
    const double end = engine.scene().time().time + limit;
    while (!done()) {
        if (engine.scene().time().time > end) return false;
        engine.Frame();
    }
    return true;
}

// Tilts the cup every frame by telling the liquid where the rims are: one rim well below the
// surface drinks, both above pause.
void Tilt(engine::Engine& engine, bool faster) {
    WaterController* water = WaterController::Instance();
    const float surface = water->zippyWater->transform().position().y;
    water->DringWater(surface - 2.0f, surface + 4.0f, faster);
    engine.Frame();
}

bool Drink(engine::Engine& engine, DemoNarrator& narrator, bool faster) {
    narrator.Say(faster ? "tilting the phone past the horizontal" : "tilting the phone to the side");
    const int turns = narrator.gravityTurns;
    while (narrator.gravityTurns == turns) {
        if (engine.scene().time().time > 600.0) return false;
        Tilt(engine, faster);
    }
    const int drains = narrator.drains;
    return RunUntil(engine, 10.0, [&] { return narrator.drains > drains; });
}

int Play(const Options& options) {
    std::string error;
    const auto catalogue = Catalogue::Load(options.catalogue, error);
    if (!catalogue) {
        std::fprintf(stderr, "bubbletea: %s\n", error.c_str());
        return 1;
    }

    headless::HeadlessPlatform platform(options.fps);
    GameResources::Register(*catalogue, platform.resources);
    engine::Engine engine(platform.backends());
    DemoNarrator* narrator = nullptr;
    engine.Load([&](platform::Scene& scene) {
        GameScene::Build(scene, *catalogue);
        narrator = &scene.CreateObject("Narrator").AddComponent<DemoNarrator>();
    });
    WaterController* water = WaterController::Instance();
    water->gameplayManager = platform::Ref<GameplayManagerLink>(*narrator, narrator);
    water->gameplayPanel = platform::Ref<GameplayPanelLink>(*narrator, narrator);
    water->audioManager = platform::Ref<AudioManagerLink>(*narrator, narrator);
    water->adManager = platform::Ref<AdManagerLink>(*narrator, narrator);

    std::printf("Bubble Tea (headless, %.0f frames per second): %zu teas, %zu toppings, %zu backgrounds\n",
                options.fps, catalogue->teas().size(), catalogue->toppings().size(),
                catalogue->backgrounds().size());

    const int tea = 7;
    narrator->Say("pouring " + catalogue->teas()[tea].name);
    water->FillWater(tea);
    bool ok = RunUntil(engine, 30.0, [&] { return narrator->fullCups == 1; });
    ok = ok && Drink(engine, *narrator, false);
    ok = ok && RunUntil(engine, 3.0, [&] { return narrator->interstitials == 1; });

    narrator->Say("shaking the phone: the same drink again");
    narrator->ExpectFill();
    water->FillWater(-1);
    ok = ok && RunUntil(engine, 30.0, [&] { return narrator->fullCups == 2; });
    ok = ok && Drink(engine, *narrator, true);
    ok = ok && RunUntil(engine, 3.0, [&] { return narrator->interstitials == 2; });

    narrator->Say("DIY: holding a finger on the screen to pour " + catalogue->teas()[2].name);
    water->TouchAndFill(2);
    platform.input.PointerDown({540.0f, 960.0f});
    ok = ok && RunUntil(engine, 30.0, [&] { return narrator->step3 == 1; });
    platform.input.PointerUp();
    engine.Frame();

    const platform::Time& t = engine.scene().time();
    std::printf("%s after %lld frames, %.2f s of game time\n", ok ? "Session finished" : "Session stalled",
                static_cast<long long>(t.frameCount), t.time);
    engine.Quit();
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) return 2;
    return Play(options);
}
