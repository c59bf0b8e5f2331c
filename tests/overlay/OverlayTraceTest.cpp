#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/overlay/DevOverlay.h"
#include "app/scenario/ScenarioParser.h"
#include "app/scenario/ScenarioRunner.h"
#include "app/scenario/TraceWriter.h"
#include "backends/headless/HeadlessPlatform.h"
#include "backends/sdl2/GameWindow.h"
#include "tests/sdl2/RenderedGame.h"
#include "tests/support/SceneGame.h"

namespace {

struct TraceCase {
    const char* name;
    bool open;
    // Where the window is closed; 0 plays the whole drink. The open overlay draws every frame
    // in software on the dummy driver, so it watches the start of the drink only.
    int frames;
};

// The normal drink played in the window as the window game plays a scenario, with the overlay
// watching every frame; the trace must be the one the game writes without it.
class OverlayTraceTest : public ::testing::TestWithParam<TraceCase> {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        std::ifstream file(std::string(BUBBLETEA_RESOURCE_DIR) + "/scenarios/normal-drink.txt");
        std::stringstream text;
        text << file.rdbuf();
        std::string error;
        auto parsed = ScenarioParser::Parse(text.str(), "normal-drink.txt", error);
        ASSERT_TRUE(parsed) << error;
        scenario = std::move(*parsed);
    }
    void TearDown() override { SDL_Quit(); }

    std::string Trace(overlay::DevOverlay* developer) {
        std::ostringstream out;
        TraceWriter trace(out, TraceWriter::Format::JsonLines);
        ScenarioRunner runner(SceneGame::Shipped(), trace);
        if (developer != nullptr) {
            runner.SetPlatformHook([developer](headless::HeadlessPlatform& platform) {
                developer->Watch({platform.services, [&platform] { return platform.preferences.values(); }});
            });
        }
        int frames = 0;
        runner.SetFrameHook([developer, &frames](platform::Scene& scene) {
            if (developer != nullptr) developer->Draw(scene);
            return ++frames != GetParam().frames;
        });
        std::string error;
        EXPECT_TRUE(runner.Run(scenario, error)) << error;
        return out.str();
    }

    Scenario scenario;
};

TEST_P(OverlayTraceTest, TheGamePlaysTheSameUnderTheOverlay) {
    const std::string resources = RenderedGame::Artless();
    std::string error;
    const auto window = sdl2::GameWindow::Open(resources, error);
    ASSERT_NE(window, nullptr) << error;
    overlay::DevOverlay developer(window->sdlWindow(), window->renderer(),
                                  resources + "/fonts/Comfortaa-Bold.ttf");
    if (GetParam().open) {
        SDL_Event f1{};
        f1.type = SDL_KEYDOWN;
        f1.key.keysym.scancode = overlay::DevOverlay::kToggleKey;
        developer.HandleEvent(f1);
    }
    const std::string watched = Trace(&developer);
    EXPECT_EQ(Trace(nullptr), watched);
    EXPECT_FALSE(watched.empty());
}

INSTANTIATE_TEST_SUITE_P(Overlay, OverlayTraceTest,
                         ::testing::Values(TraceCase{"Closed", false, 0}, TraceCase{"Open", true, 420}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
