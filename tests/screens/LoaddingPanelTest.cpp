#include "screens/LoaddingPanel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Tween.h"
#include "tests/screens/MenuWorld.h"

namespace {

using menutest::Launch;
using menutest::MenuWorld;
using Strings = std::vector<std::string>;

// 5.5 s in frames of 1/8 s.
constexpr int kFillFrames = 44;

TEST(LoaddingPanelTest, TheCupFillsFromWhereItIsOverFiveAndAHalfSecondsOfRealTime) {
    MenuWorld w;
    w.launch = Launch::Loading;
    w.game.platform.services.appOpenAds.loadError = "no fill";  // the menu follows the fill at once
    w.Load();
    w.iconCup->fillAmount = 0.2f;
    // The game's clock stands still; the loading screen goes on all the same.
    w.game.scene().SetTimeScale(0.0f);

    w.game.Frames(kFillFrames / 2);
    EXPECT_FLOAT_EQ(w.iconCup->fillAmount, 0.2f + 0.8f * platform::Evaluate(platform::kDefaultEase, 0.5f));

    w.game.Frames(kFillFrames / 2 - 1);
    EXPECT_LT(w.iconCup->fillAmount, 1.0f);
    EXPECT_FALSE(w.menu->gameObject().activeSelf());

    w.game.Frames(1);
    EXPECT_EQ(w.iconCup->fillAmount, 1.0f);
    EXPECT_TRUE(w.menu->gameObject().activeSelf());
}

TEST(LoaddingPanelTest, TheMenuOpensOnceWhenTheAppOpenAdIsDoneOrAtOnceWhenNoneShows) {
    struct Case {
        const char* name;
        std::optional<std::string> loadError;
        std::optional<std::string> presentError;
        double menuAt;  // the real time of the frame that opens the menu
        Strings ad;     // what the app-open SDK did up to then
    };
    const std::vector<Case> cases = {
        // Loaded at 1.5 s; shown when the fill ends in the frame of 5.375 s, up from 5.5 s for 4 s.
        {"shown and closed",
         std::nullopt,
         std::nullopt,
         9.5,
         {"app_open_loaded", "app_open_show", "app_open_notification event=opened",
          "app_open_notification event=closed"}},
        {"failed to present",
         std::nullopt,
         "internal error",
         5.5,
         {"app_open_loaded", "app_open_show", "app_open_notification event=failed message=internal error"}},
        {"none loaded", "no fill", std::nullopt, 5.375, {"app_open_loaded error=no fill"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuWorld w;
        w.launch = Launch::Loading;
        w.game.platform.services.appOpenAds.loadError = c.loadError;
        w.game.platform.services.appOpenAds.presentError = c.presentError;
        std::vector<double> menuShown;
        std::optional<bool> loadingShownWithMenu;
        std::optional<bool> flagWhenLoadingHid;
        w.onEntry = [&](std::string_view entry) {
            if (entry == "MainPanel shown") {
                menuShown.push_back(w.Now());
                loadingShownWithMenu = w.loading->gameObject().activeSelf();
            }
            if (entry == "LoaddingPanel hidden") flagWhenLoadingHid = w.openAds->canShowOpenAdsPauseGame;
        };
        w.Start();

        w.RunTo(c.menuAt - 1.0 / menutest::kFps);
        EXPECT_TRUE(menuShown.empty());
        EXPECT_FALSE(w.openAds->canShowOpenAdsPauseGame) << "no app-open ad on a pause during the loading";
        w.game.Frames(1);
        ASSERT_EQ(menuShown.size(), 1u);
        EXPECT_EQ(menuShown[0], c.menuAt);
        EXPECT_EQ(w.Since(0, {"app_open_loaded", "app_open_show", "app_open_notification"}), c.ad);
        // In order: the menu opens, the loading screen hides, then pauses may offer ads.
        EXPECT_EQ(loadingShownWithMenu, true);
        EXPECT_FALSE(w.loading->gameObject().activeSelf());
        EXPECT_EQ(flagWhenLoadingHid, false);
        EXPECT_TRUE(w.openAds->canShowOpenAdsPauseGame);

        // Later ads, shown on leaving the game and coming back, do not run the hand-over again.
        w.menu->gameObject().SetActive(false);
        w.RunTo(30.0);
        w.game.engine.Pause(true);
        w.RunTo(36.0);
        w.game.engine.Pause(false);
        w.RunTo(45.0);
        EXPECT_EQ(menuShown.size(), 1u);
        EXPECT_FALSE(w.menu->gameObject().activeSelf());
    }
}

TEST(LoaddingPanelTest, ShowingTheLoadingScreenAgainFillsAndHandsOverAgain) {
    MenuWorld w;
    w.launch = Launch::Loading;
    w.game.platform.services.appOpenAds.loadError = "no fill";
    w.Start();
    w.RunTo(6.0);
    ASSERT_EQ(w.Count("MainPanel shown"), 1);

    w.menu->gameObject().SetActive(false);
    w.iconCup->fillAmount = 0.0f;
    w.loading->gameObject().SetActive(true);
    w.game.Frames(kFillFrames - 1);
    EXPECT_LT(w.iconCup->fillAmount, 1.0f);
    EXPECT_EQ(w.Count("MainPanel shown"), 1);

    w.game.Frames(1);
    EXPECT_EQ(w.iconCup->fillAmount, 1.0f);
    EXPECT_EQ(w.Count("MainPanel shown"), 2);
    EXPECT_FALSE(w.loading->gameObject().activeSelf());
}

}  // namespace
