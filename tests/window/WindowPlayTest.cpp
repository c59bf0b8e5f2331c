#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "ads/IronSourceDemoScript.h"
#include "backends/headless/MemoryPreferenceStore.h"
#include "backends/sdl2/AdOverlay.h"
#include "backends/sdl2/AppPause.h"
#include "backends/sdl2/SdlPlatform.h"
#include "engine/Engine.h"
#include "gameplay/Spaceship.h"
#include "platform/Ui.h"
#include "platform/host/SpriteRenderer.h"
#include "scene/GameResources.h"
#include "scene/GameScene.h"
#include "tests/window/WindowTest.h"

namespace {

// The window game's loop in small, on the desktop's own backends: the real scene on an
// SdlPlatform whose clock the test moves a 60th of a second a frame, the keys and the mouse
// handed over as SDL hands them to the window game (the ads first, then the game's input and the
// window), the ads as cards over the picture, and each frame made as the window game makes it:
// the game's own, or under a full-screen ad the game paused and standing still.
class WindowPlayTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure()) return;
        platform = std::make_unique<sdl2::SdlPlatform>(preferences, [this] { return now; });
        GameResources::Register(game.content, platform->resources);
        platform->services.adCards.Present([this] { return now; });
        ads = std::make_unique<sdl2::AdOverlay>(window->renderer(), window->fontFile(),
                                                platform->services.adCards, platform->services.adNetwork);
        window->SetPictureOverlay([this](sdl2::Letterbox::Size picture) { ads->Draw(picture); });
        engine = std::make_unique<engine::Engine>(platform->backends());
        game.definition.parts.loadingScreen = false;
        engine->Load([this](platform::Scene& s) {
            GameScene::Build(s, game.definition);
            s.FindObject("MainPanel")->SetActive(true);
        });
        pause = std::make_unique<sdl2::AppPause>(*engine, [this] { platform->clock.Restart(); });
    }
    void TearDown() override {
        if (window) window->SetPictureOverlay(nullptr);
        pause.reset();
        engine.reset();
        ads.reset();
        platform.reset();
        WindowTest::TearDown();
    }

    platform::Scene& Scene() { return engine->scene(); }
    services::LocalAdNetwork& Network() { return platform->services.adNetwork; }
    services::AdCards& Cards() { return platform->services.adCards; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            now += 1.0 / 60.0;
            // The window draws the frame the test looks at; nothing else needs a picture.
            platform->Frame(*engine, *pause, [](platform::Scene&) {});
            pause->Covered(ads->covers());
        }
    }
    void Seconds(double s) { Frames(static_cast<int>(std::lround(s * 60.0))); }

    // An event the window game would have polled. Points map through what the window showed last.
    void Deliver(const SDL_Event& event) {
        if (ads->Takes(event, view)) return;
        platform->HandleEvent(event);
        window->HandleEvent(event);
    }
    void Key(Uint32 type, SDL_Scancode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = key;
        Deliver(e);
    }
    // A left click at a point of the reference display, from its top-left corner.
    void ClickAt(float x, float y) {
        const platform::Vector2 at =
            view.ToWindow({x, static_cast<float>(sdl2::Letterbox::kLogicalHeight) - y});
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(at.x);
            e.button.y = static_cast<int>(at.y);
            Deliver(e);
        }
    }
    void Tap(const char* button) {
        Scene().FindObject(button)->GetComponent<platform::UiButton>()->Click();
        Frames(30);
    }
    // What the window shows now, for the phone the keys hold.
    void Look() { Show(Scene(), platform->input.turn()); }

    double now = 0.0;
    headless::MemoryPreferenceStore preferences;
    std::unique_ptr<sdl2::SdlPlatform> platform;
    std::unique_ptr<sdl2::AdOverlay> ads;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<sdl2::AppPause> pause;
};

// By default the window is the phone's own screen: with the phone turned far over by the keys
// while the tea is drunk, the picture stands upright and fills the window, and the cup is drawn
// turned on it, its glass's walls along the cup's turned axis.
TEST_F(WindowPlayTest, ATurnedPhoneShowsItsUprightScreenWithTheCupTurnedOnIt) {
    Network().interstitialLoadFails = true;  // no ad between the screens
    Frames(1);
    Tap("ButtonPlay");
    Tap("ButtonDrink");
    Seconds(15.0);
    ASSERT_TRUE(Spaceship::Instance()->canAcceleration) << "the cup is full and tilts";
    Key(SDL_KEYDOWN, SDL_SCANCODE_D);
    Seconds(0.75);
    ASSERT_GT(platform->input.turn(), 60.0f);

    platform::SceneObject& glass = *Scene().FindObject("Cup");
    const platform::Vector3 centre = glass.transform().position();
    const platform::Vector3 right = glass.transform().TransformPoint({1.0f, 0.0f, 0.0f});
    const platform::Vector2 axis{right.x - centre.x, right.y - centre.y};
    const float cupDegrees = std::atan2(axis.y, axis.x) * 180.0f / std::numbers::pi_v<float>;
    ASSERT_GT(std::abs(cupDegrees), 45.0f) << "the game turned its cup";

    Look();
    EXPECT_EQ(view.turn(), 0.0f) << "the phone turned " << platform->input.turn();
    EXPECT_FALSE(CornerIsBars()) << "the screen fills the window";
    const sdl2::Letterbox::Rect d = view.destination();
    EXPECT_NEAR(d.width, static_cast<float>(view.drawable().width), 2.0f);
    EXPECT_NEAR(d.height, static_cast<float>(view.drawable().height), 2.0f);

    // Across the glass along its own turned axis, through its centre: hiding it changes the
    // frame from one wall to the other and not beyond them.
    const float length = std::hypot(axis.x, axis.y);
    const auto across = [&] {
        std::vector<SDL_Color> row;
        for (float u = -6.0f; u <= 6.0f; u += 0.05f)
            row.push_back(At(centre.x + axis.x / length * u, centre.y + axis.y / length * u));
        return row;
    };
    const std::vector<SDL_Color> with = across();
    glass.SetActive(false);
    Look();
    const std::vector<SDL_Color> without = across();
    std::vector<float> changed;
    for (std::size_t i = 0; i < with.size(); ++i)
        if (std::abs(with[i].r - without[i].r) + std::abs(with[i].g - without[i].g) +
                std::abs(with[i].b - without[i].b) >
            24)
            changed.push_back(-6.0f + 0.05f * static_cast<float>(i));
    ASSERT_FALSE(changed.empty()) << "the glass draws nothing along its axis";
    const float half = glass.GetComponent<platform::SpriteRenderer>()->sprite->size.x / 2.0f * length;
    EXPECT_NEAR(changed.front(), -half, 0.8f);
    EXPECT_NEAR(changed.back(), half, 0.8f);
}

// Under the "DrinkDone" interstitial the game is paused, but the phone in the player's hands is
// not: its card stays upright on the phone's screen however the keys turn the phone; in the
// hand-held view it turns with the phone while a key is held, and eases back upright once they
// are all let go, its Close button where it stands on an upright screen; closed, the game goes
// on reading the phone upright.
TEST_F(WindowPlayTest, UnderAnAdThePhoneStillFollowsTheKeys) {
    Seconds(1.5);
    Key(SDL_KEYDOWN, SDL_SCANCODE_D);
    Seconds(0.3);
    IronSourceDemoScript::Instance()->ShowInter("DrinkDone");
    Frames(6);
    ASSERT_TRUE(Cards().card().has_value());
    ASSERT_TRUE(pause->covered());
    const double frozen = Scene().time().time;
    const float before = platform->input.turn();
    Seconds(0.3);
    EXPECT_GT(platform->input.turn(), before + 20.0f) << "the key still turns the phone";
    EXPECT_EQ(Scene().time().time, frozen) << "the game stands still";

    // The card's plain lower part, and its close button, in world units of the upright screen.
    const Area card{-4.3f, -7.5f, 4.3f, -3.8f};
    const Area closeButton{2.1f, 7.0f, 4.5f, 7.9f};
    const auto cardGrey = Near(0xe0e0e0u, 12);
    Look();
    EXPECT_EQ(view.turn(), 0.0f);
    EXPECT_GT(Share(card, cardGrey), 0.9) << "upright on the phone's screen";

    Key(SDL_KEYDOWN, SDL_SCANCODE_V);
    Key(SDL_KEYUP, SDL_SCANCODE_V);
    ASSERT_TRUE(window->handHeld());
    Look();
    EXPECT_GT(view.turn(), 60.0f);
    EXPECT_GT(Share(card, cardGrey), 0.9) << "turned with the phone";
    EXPECT_TRUE(CornerIsBars());

    Key(SDL_KEYUP, SDL_SCANCODE_D);
    Seconds(3.0);
    EXPECT_NEAR(platform->input.turn(), 0.0f, 0.5f) << "let go, the phone eases back";
    ASSERT_TRUE(Cards().closeable());
    Look();
    EXPECT_FALSE(CornerIsBars());
    view.SetTurn(0.0f);
    EXPECT_GT(Share(card, cardGrey), 0.9) << "upright";
    EXPECT_GT(Share(closeButton, Near(0x424242u, 20)), 0.5) << "the Close button where it stands upright";

    ClickAt(860.0f, 245.0f);
    EXPECT_FALSE(Cards().card().has_value());
    Frames(2);
    EXPECT_FALSE(pause->covered());
    EXPECT_GT(Scene().time().time, frozen);
    EXPECT_LT(Scene().input().acceleration().y, -0.99f) << "the game reads the phone upright";
}

}  // namespace
