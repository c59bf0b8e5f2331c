#include "app/session/WindowSession.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backends/headless/MemoryPreferenceStore.h"
#include "backends/sdl2/GameWindow.h"
#include "tests/sdl2/RenderedGame.h"

namespace {

using Happening = session::WindowSession::Happening;
using Kind = services::AdCards::Kind;

// The session the window game and the page share, in a real window on SDL's dummy video driver
// and sounding on SDL's dummy audio device, its steps called as both platforms call them. The
// scene is empty: what is looked at is what reaches the game's input, the pause and the mixer.
class WindowSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        std::string error;
        window = sdl2::GameWindow::Open(RenderedGame::Artless(), error);
        ASSERT_NE(window, nullptr) << error;
        game = std::make_unique<session::WindowSession>(
            *window, preferences, [this] { return now; }, 7);
        ASSERT_TRUE(game->platform().audio.Open(std::string(BUBBLETEA_RESOURCE_DIR) + "/sounds"));
        game->Draw(game->engine().scene());
        // A silent clip looping on a voice: what the pause holds and lets go.
        silence = Mix_QuickLoad_RAW(samples.data(), static_cast<Uint32>(samples.size()));
        ASSERT_NE(silence, nullptr) << Mix_GetError();
        ASSERT_EQ(Mix_PlayChannel(0, silence, -1), 0) << Mix_GetError();
        // What the driver said of the new window is no part of a test.
        Step();
        heard.clear();
    }
    void TearDown() override {
        if (silence != nullptr) {
            Mix_HaltChannel(-1);
            Mix_FreeChunk(silence);
        }
        game.reset();
        window.reset();
        SDL_Quit();
    }

    void OpenDeveloper() {
        game->OpenDeveloper(
            window->fontFile(),
            {game->platform().services, [] { return overlay::OverlayReadout::PreferenceValues(); }},
            [this] { ++screenshots; });
    }
    void CoverWithAd() {
        game->platform().services.adCards.Open(Kind::AppOpen, "test", [](bool) {});
    }

    // The events, then a frame: the page's order, and the window game's from its second frame on.
    void Step() {
        game->Events([this](Happening happening) { heard.push_back(happening); });
        game->Frame();
        window->Present();
        game->Follow();
    }

    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    void Key(SDL_Scancode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.scancode = key;
        Push(event);
        event.type = SDL_KEYUP;
        Push(event);
    }
    // The pointer to a point of the window, across it from 0 to 1, and a left-button press there.
    void Move(float x, float y) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = WindowX(x);
        event.motion.y = WindowY(y);
        Push(event);
    }
    void Press(float x, float y) {
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = WindowX(x);
        event.button.y = WindowY(y);
        Push(event);
    }
    int WindowX(float x) const {
        return static_cast<int>(x * static_cast<float>(game->platform().view.window().width));
    }
    int WindowY(float y) const {
        return static_cast<int>(y * static_cast<float>(game->platform().view.window().height));
    }
    void WindowEvent(SDL_WindowEventID what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        event.window.windowID = SDL_GetWindowID(&window->sdlWindow());
        Push(event);
    }
    // Whether the game's input heard a press in the events since the last frame.
    bool GameHeardPress() {
        game->platform().input.Poll();
        return game->platform().input.GetMouseButtonDown(0);
    }
    bool SoundPaused() const { return Mix_Paused(0) != 0; }
    double GameTime() { return game->engine().scene().time().time; }

    headless::MemoryPreferenceStore preferences;
    std::unique_ptr<sdl2::GameWindow> window;
    std::unique_ptr<session::WindowSession> game;
    std::vector<Uint8> samples = std::vector<Uint8>(4096, 0);
    Mix_Chunk* silence = nullptr;
    double now = 100.0;
    int screenshots = 0;
    std::vector<Happening> heard;
};

TEST_F(WindowSessionTest, APressUnderAShownAdIsTheAdsAndNeverTheGames) {
    Press(0.5f, 0.5f);
    game->Events([](Happening) {});
    EXPECT_TRUE(GameHeardPress()) << "without an ad the game hears the press";

    CoverWithAd();
    Step();
    for (const auto& [x, y] : {std::pair{0.5f, 0.5f}, {0.1f, 0.9f}, {0.9f, 0.1f}}) {
        Press(x, y);
        game->Events([](Happening) {});
        EXPECT_FALSE(GameHeardPress()) << "a press at " << x << "," << y << " under the card";
    }
}

TEST_F(WindowSessionTest, ACoveringAdPausesTheGameAndTheSoundUntilItCloses) {
    Step();
    const double before = GameTime();
    Step();
    EXPECT_GT(GameTime(), before) << "the game plays without an ad";
    EXPECT_FALSE(SoundPaused());

    CoverWithAd();
    Step();
    EXPECT_TRUE(game->pause().paused());
    EXPECT_TRUE(SoundPaused());
    const double covered = GameTime();
    now += 4.0;
    Step();
    Step();
    EXPECT_EQ(GameTime(), covered) << "the game stands still under the card";
    EXPECT_DOUBLE_EQ(game->secondsUnderAds(), 4.0);

    game->platform().services.adCards.Close();
    Step();
    EXPECT_FALSE(game->pause().paused());
    EXPECT_FALSE(SoundPaused());
    Step();
    EXPECT_GT(GameTime(), covered) << "the game plays on once the card is closed";
    now += 1.0;
    EXPECT_DOUBLE_EQ(game->secondsUnderAds(), 4.0) << "only the time under the card counts";
}

TEST_F(WindowSessionTest, TheBackgroundPausesTheSoundAtOnceAndAnAdKeepsItPausedOnReturn) {
    game->Minimised(true);
    EXPECT_TRUE(SoundPaused());
    CoverWithAd();
    Step();
    game->Minimised(false);
    EXPECT_TRUE(SoundPaused()) << "the card still covers the game";
    game->platform().services.adCards.Close();
    Step();
    EXPECT_FALSE(SoundPaused());
}

TEST_F(WindowSessionTest, TheOverlayTakesItsEventsBeforeTheAdsAndTheGame) {
    OpenDeveloper();
    CoverWithAd();
    Step();
    Key(overlay::DevOverlay::kToggleKey);
    Step();
    ASSERT_TRUE(game->developer()->shown()) << "the overlay opens over a card";

    game->platform().services.adCards.Close();
    Step();
    const SDL_FRect& area = game->developer()->windowArea();
    Move(area.x + area.w / 2.0f, area.y + area.h / 2.0f);
    Step();
    Press(area.x + area.w / 2.0f, area.y + area.h / 2.0f);
    game->Events([](Happening) {});
    EXPECT_FALSE(GameHeardPress()) << "a press on the overlay's window is the overlay's";

    Key(overlay::DevOverlay::kScreenshotKey);
    Step();
    EXPECT_EQ(screenshots, 1) << "the screenshot key asks the platform for one";
}

// The focus is the game's on every platform; the rest each platform hears in its own way.
TEST_F(WindowSessionTest, TheFocusGoesToTheGameAndTheWindowsOtherHappeningsToItsOwner) {
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    WindowEvent(SDL_WINDOWEVENT_RESTORED);
    WindowEvent(SDL_WINDOWEVENT_CLOSE);
    Step();
    EXPECT_EQ(heard, (std::vector<Happening>{Happening::Minimised, Happening::Restored, Happening::Closed}));
}

TEST_F(WindowSessionTest, NoEventIsTakenOnceTheGameHasQuit) {
    game->engine().Quit();
    Press(0.5f, 0.5f);
    game->Events([](Happening) {});
    SDL_Event left{};
    EXPECT_EQ(SDL_PollEvent(&left), 1) << "the press waits in the queue";
}

}  // namespace
