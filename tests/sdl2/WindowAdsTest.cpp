#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <string>

#include "ads/IronSourceDemoScript.h"
#include "backends/sdl2/Accelerometer.h"
#include "backends/sdl2/AdOverlay.h"
#include "backends/sdl2/AppPause.h"
#include "backends/sdl2/GameControllers.h"
#include "backends/sdl2/GameWindow.h"
#include "backends/sdl2/Letterbox.h"
#include "backends/sdl2/RealTimeClock.h"
#include "backends/sdl2/SdlInput.h"
#include "tests/sdl2/RenderedGame.h"
#include "tests/support/FingerEvent.h"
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

    // The window point of a point of the reference display (from its top-left corner).
    platform::Vector2 WindowPoint(float x, float y) const {
        const sdl2::Letterbox::Rect d = view.destination();
        const float perPoint =
            static_cast<float>(view.window().width) / static_cast<float>(view.drawable().width);
        return {(d.x + x / 1080.0f * d.width) * perPoint, (d.y + y / 1920.0f * d.height) * perPoint};
    }

    // A left-button press at a point of the reference display (from its top-left corner);
    // whether the ads took it from the game.
    bool Press(float x, float y) {
        Draw();
        const platform::Vector2 at = WindowPoint(x, y);
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = static_cast<int>(at.x);
        event.button.y = static_cast<int>(at.y);
        const bool taken = overlay->Takes(event, view);
        pause->Covered(overlay->covers());
        return taken;
    }

    void Draw() { window->Draw(game.scene(), 0.0f, view); }

    // What the window shows at a point of the reference display, from its top-left corner.
    SDL_Color Seen(float x, float y) {
        if (!shot) {
            Draw();
            std::string error;
            shot = window->Capture(error);
            EXPECT_NE(shot, nullptr) << error;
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
    sdl2::Surface shot;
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

struct PressBy {
    const char* name;
    bool finger;  // a touch screen's finger, which SDL also copies as the mouse; or the mouse
};

// The game's input behind the ads, which hears what they leave, as the window game passes it on.
class WindowAdPressTest : public WindowAdsTest, public ::testing::WithParamInterface<PressBy> {
protected:
    enum class Step { Down, Move, Up };

    // The pointer of the case going down, moving or lifting at a point of the reference display
    // (from its top-left corner). A finger comes as SDL hands it over: its mouse copy first.
    void Point(Step step, float x, float y) {
        const platform::Vector2 at = WindowPoint(x, y);
        SDL_Event mouse{};
        mouse.type = step == Step::Move   ? SDL_MOUSEMOTION
                     : step == Step::Down ? SDL_MOUSEBUTTONDOWN
                                          : SDL_MOUSEBUTTONUP;
        if (step == Step::Move) {
            mouse.motion.x = static_cast<int>(at.x);
            mouse.motion.y = static_cast<int>(at.y);
            mouse.motion.which = GetParam().finger ? SDL_TOUCH_MOUSEID : 0;
        } else {
            mouse.button.button = SDL_BUTTON_LEFT;
            mouse.button.x = static_cast<int>(at.x);
            mouse.button.y = static_cast<int>(at.y);
            mouse.button.which = GetParam().finger ? SDL_TOUCH_MOUSEID : 0;
        }
        Deliver(mouse);
        if (!GetParam().finger) return;
        const Uint32 type = step == Step::Move   ? SDL_FINGERMOTION
                            : step == Step::Down ? SDL_FINGERDOWN
                                                 : SDL_FINGERUP;
        Deliver(FingerEvent(type, 7, at.x / static_cast<float>(view.window().width),
                            at.y / static_cast<float>(view.window().height)));
    }
    void Deliver(const SDL_Event& event) {
        if (!overlay->Takes(event, view)) input.HandleEvent(event);
    }
    // The game's next frame of input.
    void Poll() {
        now += 1.0 / 60.0;
        clock.NextFrameSeconds();
        input.Poll();
    }
    void ExpectNoPress() {
        EXPECT_FALSE(input.GetMouseButtonDown(0));
        EXPECT_FALSE(input.GetMouseButton(0));
        EXPECT_FALSE(input.GetMouseButtonUp(0));
    }

    double now = 0.0;
    sdl2::RealTimeClock clock{[this] { return now; }};
    sdl2::GameControllers controllers;
    sdl2::Accelerometer accelerometer;
    sdl2::SdlInput input{clock, view, controllers, accelerometer};
};

// A press an ad takes is the ad's until it lifts: pressing the interstitial's Close button closes
// it, and the press's moves and its lift over the game behind, once the card is gone, never reach
// the game's input. The next press there is the game's; so is a press beside the banner, while a
// press on it is the banner's, off it and up again.
TEST_P(WindowAdPressTest, APressOnAnAdIsTheAdsUntilItLifts) {
    BuildOnMenu();
    Run(1.5);
    IronSourceDemoScript::Instance()->ShowInter("DrinkDone");
    Run(0.1);
    ASSERT_TRUE(cards().card().has_value());
    CardAge(3.0);
    Draw();
    Poll();
    const platform::Vector2 resting = input.mousePosition();

    Point(Step::Down, 860.0f, 245.0f);
    EXPECT_FALSE(cards().card().has_value()) << "the Close button closes the card";
    Point(Step::Move, 540.0f, 1200.0f);
    Poll();
    ExpectNoPress();
    Point(Step::Move, 300.0f, 1300.0f);
    Point(Step::Up, 300.0f, 1300.0f);
    Poll();
    ExpectNoPress();
    EXPECT_EQ(input.mousePosition(), resting) << "the press moved nothing of the game's";

    Run(0.1);
    ASSERT_TRUE(network().bannerShown());
    Point(Step::Down, 540.0f, 1200.0f);
    Poll();
    EXPECT_TRUE(input.GetMouseButtonDown(0)) << "the next press is the game's";
    EXPECT_NEAR(input.mousePosition().x, 540.0f, 2.0f);
    EXPECT_NEAR(input.mousePosition().y, 1920.0f - 1200.0f, 2.0f);
    Point(Step::Up, 540.0f, 1200.0f);
    Poll();
    EXPECT_TRUE(input.GetMouseButtonUp(0));

    Point(Step::Down, 540.0f, 1850.0f);
    Point(Step::Move, 540.0f, 1000.0f);
    Point(Step::Up, 540.0f, 1000.0f);
    Poll();
    ExpectNoPress();
    EXPECT_NEAR(input.mousePosition().y, 1920.0f - 1200.0f, 2.0f) << "the banner's press moved nothing";
}

INSTANTIATE_TEST_SUITE_P(Pointers, WindowAdPressTest,
                         ::testing::Values(PressBy{"Mouse", false}, PressBy{"Finger", true}),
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
