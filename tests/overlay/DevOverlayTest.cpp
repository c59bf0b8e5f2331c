#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "tests/overlay/OverlayWindow.h"

namespace {

// Inside the overlay's window, which opens at the window's top left, and far below it.
constexpr int kOnOverlay = 60;
constexpr int kBelowOverlayFromBottom = 4;

// F1 opens the overlay over the game's picture and closes it again; closed, it leaves the
// picture exactly as the game drew it. Neither F1 nor F2 reaches the game.
TEST_F(OverlayWindow, F1ShowsAndHidesTheOverlayOverTheGame) {
    Frame();
    const std::vector<std::uint8_t> drawnByTheGame = Pixels();

    EXPECT_TRUE(Key(SDL_SCANCODE_F1));
    EXPECT_TRUE(Key(SDL_SCANCODE_F1, false));
    EXPECT_TRUE(developer->shown());
    Frames(2);
    Snapshot("overlay-open");
    EXPECT_NE(Pixels(), drawnByTheGame);

    EXPECT_TRUE(Key(SDL_SCANCODE_F1));
    EXPECT_FALSE(developer->shown());
    Frame();
    EXPECT_EQ(Pixels(), drawnByTheGame);

    EXPECT_TRUE(Key(SDL_SCANCODE_F2));
    EXPECT_TRUE(developer->TakeScreenshotRequest());
    EXPECT_FALSE(developer->TakeScreenshotRequest());
}

// While the overlay is open, a click on it is its own and one beside it is the game's; closed,
// every click is the game's. The game's keys stay the game's until a value is being typed.
TEST_F(OverlayWindow, TheOverlayKeepsOnlyWhatIsAimedAtIt) {
    const int bottom = window->drawableSize().height - kBelowOverlayFromBottom;
    Frame();
    EXPECT_FALSE(Mouse(SDL_MOUSEBUTTONDOWN, kOnOverlay, kOnOverlay));
    EXPECT_FALSE(Mouse(SDL_MOUSEBUTTONUP, kOnOverlay, kOnOverlay));

    Press(SDL_SCANCODE_F1);
    Mouse(SDL_MOUSEMOTION, kOnOverlay, kOnOverlay);
    Frame();
    EXPECT_TRUE(Mouse(SDL_MOUSEBUTTONDOWN, kOnOverlay, kOnOverlay));
    Frame();
    EXPECT_TRUE(Mouse(SDL_MOUSEBUTTONUP, kOnOverlay, kOnOverlay));
    // The click held the window (to drag it) until the frame that saw the release.
    Frames(2);
    EXPECT_FALSE(Key(SDL_SCANCODE_A));
    EXPECT_FALSE(Key(SDL_SCANCODE_A, false));

    Mouse(SDL_MOUSEMOTION, kOnOverlay, bottom);
    Frame();
    EXPECT_FALSE(Mouse(SDL_MOUSEBUTTONDOWN, kOnOverlay, bottom));
}

// A stored value typed into the overlay is written to the game's store, with the type it has.
TEST_F(OverlayWindow, EditingAPreferenceWritesTheStore) {
    game.platform.preferences.SetInt("AAA_FIRST", 5);
    Press(SDL_SCANCODE_F1);
    // Focus the overlay by its title bar; Tab then takes the first field, the first key's.
    Click(kOnOverlay, 14);
    Press(SDL_SCANCODE_TAB);
    // ImGui says it has the keyboard a frame after the field took it.
    Frame();
    EXPECT_TRUE(Key(SDL_SCANCODE_BACKSPACE));
    // Releases still reach the game, which may have seen the key go down before the field opened.
    EXPECT_FALSE(Key(SDL_SCANCODE_BACKSPACE, false));
    Frame();
    Type("42");
    Snapshot("overlay-editing");
    EXPECT_EQ(game.platform.preferences.GetInt("AAA_FIRST", 0), 5);
    Press(SDL_SCANCODE_RETURN);
    EXPECT_EQ(game.platform.preferences.GetInt("AAA_FIRST", 0), 42);
}

}  // namespace
