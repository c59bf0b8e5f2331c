#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "ads/IronSourceDemoScript.h"
#include "backends/sdl2/AdOverlay.h"
#include "backends/sdl2/AppPause.h"
#include "backends/sdl2/GameWindow.h"
#include "backends/sdl2/Letterbox.h"
#include "tests/sdl2/RenderedGame.h"
#include "tests/support/SceneGame.h"

namespace {

using Kind = services::AdCards::Kind;

// The greys of the test ads, as drawn.
constexpr std::uint32_t kBackdrop = 0x616161;
constexpr std::uint32_t kCard = 0xe0e0e0;
constexpr std::uint32_t kBanner = 0xbdbdbd;

// The game in its real window on SDL's dummy video driver, with the ads shown as the window game
// shows them: cards over the picture, the game paused under a full-screen one. The window game's
// loop in small: a frame unless an ad covers the game, then the cover passed on as the pause. The
// cards' real time is the test's own, going on while the game stands still.
class WindowAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        std::string error;
        window = sdl2::GameWindow::Open(RenderedGame::Artless(), error);
        ASSERT_NE(window, nullptr) << error;
        cards().Present([this] { return real; });
        overlay =
            std::make_unique<sdl2::AdOverlay>(window->renderer(), window->fontFile(), cards(), network());
        window->SetPictureOverlay([this](sdl2::Letterbox::Size picture) { overlay->Draw(picture); });
        window->KeepControlsAbove([this] { return overlay->bottomShare(); });
        pause = std::make_unique<sdl2::AppPause>(game.engine, nullptr);
    }
    void TearDown() override {
        window->SetPictureOverlay(nullptr);
        window->KeepControlsAbove(nullptr);
        overlay.reset();
        window.reset();
        SDL_Quit();
    }

    services::AdCards& cards() { return game.platform.services.adCards; }
    services::LocalAdNetwork& network() { return game.platform.services.adNetwork; }

    // The game once its loading screen is done: on the menu, which asks for the banner.
    void BuildOnMenu() {
        game.definition.parts.loadingScreen = false;
        game.Build([](platform::Scene& s) { s.FindObject("MainPanel")->SetActive(true); });
    }

    void Run(double seconds) {
        for (long i = std::lround(seconds * 60.0); i > 0; --i) {
            if (!pause->covered()) game.Frames(1);
            real += 1.0 / 60.0;
            pause->Covered(overlay->covers());
        }
    }
    // Runs until the card is `seconds` old.
    void CardAge(double seconds) { real = cards().card()->openedAt + seconds; }

    // A left-button press at a point of the reference display (from its top-left corner);
    // whether the ads took it from the game.
    bool Press(float x, float y) {
        Draw();
        const sdl2::Letterbox::Rect d = view.destination();
        const float perPoint =
            static_cast<float>(view.window().width) / static_cast<float>(view.drawable().width);
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = static_cast<int>((d.x + x / 1080.0f * d.width) * perPoint);
        event.button.y = static_cast<int>((d.y + y / 1920.0f * d.height) * perPoint);
        const bool taken = overlay->Takes(event, view);
        pause->Covered(overlay->covers());
        return taken;
    }

    void Draw() { window->Draw(game.scene(), 0.0f, view); }

    // What the window shows at a point of the reference display, from its top-left corner.
    SDL_Color Seen(float x, float y) {
        if (!shot) {
            Draw();
            // A file of each test's own: ctest runs them side by side.
            std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
            std::replace(name.begin(), name.end(), '/', '_');
            const std::string path =
                (std::filesystem::path(testing::TempDir()) / ("bubbletea-window-ads-" + name + ".png"))
                    .string();
            std::string error;
            EXPECT_TRUE(window->SavePng(path, error)) << error;
            SDL_Surface* loaded = IMG_Load(path.c_str());
            shot.reset(loaded != nullptr ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0)
                                         : nullptr);
            SDL_FreeSurface(loaded);
        }
        if (!shot) return {};
        const sdl2::Letterbox::Rect d = view.destination();
        const int px = static_cast<int>(d.x + x / 1080.0f * d.width);
        const int py = static_cast<int>(d.y + y / 1920.0f * d.height);
        const auto* p = static_cast<const Uint8*>(shot->pixels) + py * shot->pitch + 4 * px;
        return {p[0], p[1], p[2], p[3]};
    }
    // Forgets the last picture: the next look draws anew.
    void Look() { shot.reset(); }

    SceneGame game;
    double real = 0.0;
    std::unique_ptr<sdl2::GameWindow> window;
    std::unique_ptr<sdl2::AdOverlay> overlay;
    std::unique_ptr<sdl2::AppPause> pause;
    sdl2::Letterbox view;
    std::unique_ptr<SDL_Surface, RenderedGame::SurfaceFree> shot;
};

// At the end of loading the app-open ad comes up as a card over the whole screen; the game is
// paused and stands still behind it until the player closes it, then resumes and opens the menu.
TEST_F(WindowAdsTest, TheAppOpenCardCoversTheGameUntilClosed) {
    game.Build();
    Run(6.0);
    ASSERT_TRUE(cards().card().has_value());
    EXPECT_EQ(cards().card()->kind, Kind::AppOpen);
    EXPECT_TRUE(network().paused()) << "the game heard the pause and passed it to the network";
    EXPECT_TRUE(Near(Seen(540.0f, 1500.0f), kCard));
    EXPECT_TRUE(Near(Seen(30.0f, 1000.0f), kBackdrop));

    const double frozen = game.scene().time().time;
    Run(20.0);
    EXPECT_EQ(game.scene().time().time, frozen) << "nothing of the game runs under the card";
    EXPECT_FALSE(game.scene().FindObject("MainPanel")->activeSelf());

    EXPECT_TRUE(Press(540.0f, 1500.0f)) << "a press on the card is the card's";
    EXPECT_TRUE(cards().card().has_value()) << "only its button closes it";
    EXPECT_TRUE(Press(860.0f, 245.0f));
    EXPECT_FALSE(cards().card().has_value());
    Run(0.1);
    EXPECT_FALSE(network().paused());
    EXPECT_TRUE(game.scene().FindObject("MainPanel")->activeSelf());
    Look();
    EXPECT_FALSE(Near(Seen(540.0f, 1500.0f), kCard, 2));
}

// The interstitial's close button comes after 3 s; the game hears of the close once it runs again.
TEST_F(WindowAdsTest, TheInterstitialCanBeClosedAfterThreeSeconds) {
    BuildOnMenu();
    int closed = 0;
    network().InterstitialAdClosedEvent.Add([&closed] { ++closed; });
    Run(1.5);
    IronSourceDemoScript::Instance()->ShowInter("DrinkDone");
    Run(0.1);
    ASSERT_TRUE(cards().card().has_value());
    EXPECT_EQ(cards().card()->kind, Kind::Interstitial);
    EXPECT_TRUE(network().paused());

    CardAge(2.9);
    EXPECT_TRUE(Press(860.0f, 245.0f));
    EXPECT_TRUE(cards().card().has_value()) << "no button yet";
    EXPECT_FALSE(Near(Seen(860.0f, 215.0f), 0x424242, 2));

    CardAge(3.0);
    Look();
    EXPECT_TRUE(Near(Seen(750.0f, 215.0f), 0x424242)) << "the button is there";
    EXPECT_TRUE(Press(860.0f, 245.0f));
    EXPECT_FALSE(cards().card().has_value());
    EXPECT_EQ(closed, 0) << "not before the game runs again";
    Run(0.1);
    EXPECT_FALSE(network().paused());
    EXPECT_EQ(closed, 1);
}

// The countdown where the close button comes stays one line inside the button's place, whatever
// the window's size and the number: "Close in 3" once wrapped where "Close in 2" did not.
class WindowCountdownTest : public WindowAdsTest, public ::testing::WithParamInterface<SDL_Point> {};

TEST_P(WindowCountdownTest, TheCountdownIsOneLineInTheButtonsPlace) {
    SDL_SetWindowSize(&window->sdlWindow(), GetParam().x, GetParam().y);
    BuildOnMenu();
    Run(1.5);
    IronSourceDemoScript::Instance()->ShowInter("DrinkDone");
    Run(0.1);
    ASSERT_TRUE(cards().card().has_value());
    const sdl2::AdOverlay::Area& button = sdl2::AdOverlay::kCloseButton;
    // Wider than the button, down to the card's title: ink anywhere there is the countdown's.
    const sdl2::AdOverlay::Area around{button.x - 120.0f, button.y - 20.0f, button.width + 120.0f,
                                       button.height + 150.0f};
    for (const double age : {0.0, 1.0, 2.0}) {
        CardAge(age);
        Look();
        float top = around.y + around.height;
        float bottom = around.y;
        float left = around.x + around.width;
        float right = around.x;
        for (float y = around.y; y < around.y + around.height; y += 1.0f)
            for (float x = around.x; x < around.x + around.width; x += 1.0f) {
                if (Near(Seen(x, y), kCard, 40)) continue;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
        ASSERT_LT(top, bottom) << "a countdown at " << age << " s";
        EXPECT_GE(left, button.x) << age << " s";
        EXPECT_LE(right, button.x + button.width) << age << " s";
        EXPECT_GE(top, button.y) << age << " s";
        EXPECT_LE(bottom, button.y + button.height) << age << " s";
        // One line of 44-pixel letters; two would be twice as tall.
        EXPECT_LT(bottom - top, 60.0f) << age << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, WindowCountdownTest,
                         ::testing::Values(SDL_Point{540, 960}, SDL_Point{1080, 1920}, SDL_Point{390, 844}),
                         [](const auto& p) {
                             return std::to_string(p.param.x) + "x" + std::to_string(p.param.y);
                         });

struct Watch {
    const char* name;
    double seconds;  // how long the player watches before pressing the button
    int rewards;
};

class WindowRewardTest : public WindowAdsTest, public ::testing::WithParamInterface<Watch> {};

// The rewarded video counts down 5 s; its button skips it before then, without the reward.
TEST_P(WindowRewardTest, TheRewardIsPaidOnlyWhenTheCountdownFinished) {
    BuildOnMenu();
    int rewards = 0;
    Run(1.5);
    IronSourceDemoScript::Instance()->ShowVideoReward([&rewards] { ++rewards; }, "UnlockTopping");
    Run(0.1);
    ASSERT_TRUE(cards().card().has_value());
    EXPECT_EQ(cards().card()->kind, Kind::RewardedVideo);
    EXPECT_TRUE(network().paused());
    EXPECT_TRUE(Near(Seen(750.0f, 215.0f), 0x424242)) << "its button is there from the start";

    CardAge(GetParam().seconds);
    EXPECT_TRUE(Press(860.0f, 245.0f));
    EXPECT_FALSE(cards().card().has_value());
    Run(0.1);
    EXPECT_FALSE(network().paused());
    EXPECT_EQ(rewards, GetParam().rewards);
}

INSTANTIATE_TEST_SUITE_P(Watches, WindowRewardTest,
                         ::testing::Values(Watch{"SkippedAtOnce", 0.0, 0}, Watch{"SkippedNearTheEnd", 4.9, 0},
                                           Watch{"WatchedToTheEnd", 5.0, 1}, Watch{"WatchedLonger", 30.0, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

// The banner is a strip along the bottom edge while it is shown, whose presses are its own:
// on the menu, gone when the gameplay screen removes it, and back along the bottom of the
// gameplay screen when it is shown there.
TEST_F(WindowAdsTest, TheBannerRunsAlongTheBottomWhileShown) {
    // No interstitial comes between the screens.
    network().interstitialLoadFails = true;
    BuildOnMenu();
    Run(1.5);
    ASSERT_TRUE(network().bannerShown());
    for (float x : {10.0f, 540.0f, 1070.0f}) EXPECT_TRUE(Near(Seen(x, 1900.0f), kBanner)) << x;
    EXPECT_TRUE(Near(Seen(300.0f, 1790.0f), kBanner));
    EXPECT_FALSE(Near(Seen(300.0f, 1750.0f), kBanner, 2));
    EXPECT_FALSE(pause->paused()) << "a banner covers nothing";
    EXPECT_TRUE(Press(540.0f, 1850.0f));
    EXPECT_FALSE(Press(540.0f, 1750.0f));

    game.scene().FindObject("ButtonPlay")->GetComponent<platform::UiButton>()->Click();
    Run(0.1);
    game.scene().FindObject("ButtonDrink")->GetComponent<platform::UiButton>()->Click();
    Run(0.1);
    ASSERT_TRUE(game.scene().FindObject("GameplayPanel")->activeSelf());
    EXPECT_FALSE(network().bannerShown());
    Look();
    EXPECT_FALSE(Near(Seen(540.0f, 1900.0f), kBanner, 2));
    EXPECT_FALSE(Press(540.0f, 1850.0f)) << "the game's again";

    IronSourceDemoScript::Instance()->ShowBannerBottom();
    Run(1.5);
    Look();
    for (float x : {10.0f, 540.0f, 1070.0f}) EXPECT_TRUE(Near(Seen(x, 1900.0f), kBanner)) << x;
    EXPECT_TRUE(Press(540.0f, 1850.0f));
}

// The controls' strip that H shows stands above the banner, which stays in sight whole.
TEST_F(WindowAdsTest, TheControlsStandAboveTheBanner) {
    network().interstitialLoadFails = true;
    BuildOnMenu();
    Run(1.5);
    ASSERT_TRUE(network().bannerShown());
    SDL_Event h{};
    h.type = SDL_KEYDOWN;
    h.key.keysym.scancode = SDL_SCANCODE_H;
    window->HandleEvent(h);
    constexpr std::uint32_t kStrip = 0x3d2723;
    for (float x : {10.0f, 540.0f, 1070.0f}) EXPECT_TRUE(Near(Seen(x, 1760.0f), kStrip, 2)) << x;
    int covered = 0;
    for (float y = sdl2::AdOverlay::kBanner.y; y < 1920.0f; y += 2.0f)
        for (float x = 0.0f; x < 1080.0f; x += 2.0f)
            if (Near(Seen(x, y), kStrip, 2)) ++covered;
    EXPECT_EQ(covered, 0);
}

}  // namespace
