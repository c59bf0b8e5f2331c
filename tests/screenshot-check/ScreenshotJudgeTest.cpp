#include "tools/screenshot-check/ScreenshotJudge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backends/sdl2/SceneRenderer.h"
#include "platform/host/SceneObject.h"
#include "tests/sdl2/RenderedGame.h"
#include "tests/support/SceneGame.h"

namespace {

using Picture = ScreenshotJudge::Picture;
using Size = ScreenshotJudge::Size;

// The screen the game shows `seconds` after it starts, drawn with the shipped art by the
// window's renderer into a picture in memory of a quarter of the reference display.
Picture Drawn(bool loadingScreen, double seconds) {
    RenderedGame r;
    if (loadingScreen) {
        r.game.Build();
    } else {
        r.game.definition.parts.loadingScreen = false;
        r.game.Build([](platform::Scene& s) { s.FindObject("MainPanel")->SetActive(true); });
    }
    r.scene = std::make_unique<sdl2::SceneRenderer>(*r.renderer, BUBBLETEA_RESOURCE_DIR);
    r.game.Frames(static_cast<std::int64_t>(seconds * 8.0));  // at RenderedGame's 8 frames a second
    r.Draw();
    // The first frame's large pictures are stand-ins at half their size until they are drawn.
    r.scene->WaitForPictures();
    r.Draw();
    Picture picture{r.width, r.height, {}};
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            const SDL_Color c = r.Pixel(x, y);
            picture.pixels.push_back(std::uint32_t{c.r} << 16u | std::uint32_t{c.g} << 8u | c.b);
        }
    return picture;
}

Picture Filled(int width, int height, std::uint32_t rgb) {
    return {width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), rgb)};
}

bool Mentions(const std::vector<std::string>& faults, const std::string& part) {
    return std::any_of(faults.begin(), faults.end(),
                       [&part](const std::string& fault) { return fault.find(part) != std::string::npos; });
}

std::string Listed(const std::vector<std::string>& faults) {
    std::string text;
    for (const std::string& fault : faults) text += "\n  " + fault;
    return text;
}

// The game's own loading screen and menu pass for themselves, at their size; a blank picture, one
// of another shape or size, the other screen, and a screen the judge does not know each fail,
// saying why.
TEST(ScreenshotJudgeTest, PassesTheScreenDrawnAndRefusesEveryOtherPicture) {
    const ScreenshotJudge judge(SceneGame::Shipped().art);
    const Picture loading = Drawn(true, 3.0);
    const Picture menu = Drawn(false, 1.0);
    const Size quarter{270, 480};
    struct Case {
        const char* what;
        const Picture& picture;
        const char* screen;
        std::optional<Size> size;
        std::vector<std::string> faults;  // a part of each fault it must report; none to pass
    };
    const Picture black = Filled(270, 480, 0x000000);
    const Picture pink = Filled(270, 480, 0xFCE4EC);
    const Picture landscape = Filled(480, 270, 0x000000);
    const Picture empty{};
    const Case cases[] = {
        {"the loading screen", loading, "loading", quarter, {}},
        {"the menu", menu, "menu", quarter, {}},
        {"the menu at any portrait size", menu, "menu", std::nullopt, {}},
        {"a black picture as the loading screen",
         black,
         "loading",
         quarter,
         {"one colour: 100% of it near #000000", "the loading screen's backdrop",
          "the loading screen's cup"}},
        {"a black picture as the menu",
         black,
         "menu",
         quarter,
         {"one colour", "the menu's backdrop", "the menu's Play button", "the menu's DIY button"}},
        {"the loading screen's backdrop colour alone", pink, "loading", quarter, {"one colour", "cup"}},
        {"a landscape picture",
         landscape,
         "loading",
         std::nullopt,
         {"expected the game's 1080:1920 portrait"}},
        {"the loading screen at another size than the window's",
         loading,
         "loading",
         Size{1008, 1792},
         {"the picture is 270x480, expected the window's 1008x1792"}},
        {"the menu as the loading screen", menu, "loading", quarter, {"the loading screen's cup"}},
        {"the loading screen as the menu", loading, "menu", quarter, {"the menu's Play button"}},
        {"a picture without pixels", empty, "menu", std::nullopt, {"no pixels"}},
        {"a screen it does not know", menu, "credits", std::nullopt, {"no screen named 'credits'"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> faults = judge.Judge(c.picture, c.screen, c.size);
        if (c.faults.empty()) {
            EXPECT_TRUE(faults.empty()) << c.what << ":" << Listed(faults);
        }
        for (const std::string& fault : c.faults)
            EXPECT_TRUE(Mentions(faults, fault))
                << c.what << ": no fault of '" << fault << "' in" << Listed(faults);
    }
}

}  // namespace
