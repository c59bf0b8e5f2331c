#include <gtest/gtest.h>

#include <SDL.h>
#include <imgui.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/overlay/OverlayWindow.h"
#include "tests/support/FingerEvent.h"

namespace {

// Inside the overlay's window, which opens at the window's top left, and far below it.
constexpr int kOnOverlay = 60;
constexpr int kBelowOverlayFromBottom = 4;

SDL_Event Lifting(SDL_FingerID finger, float x, float y) {
    return FingerEvent(SDL_FINGERUP, finger, x, y);
}

// Fingers reach the overlay as the game hands SDL's queue over: a touch that lands three fingers
// at once queues them in a row, with the mouse SDL makes of the first in front of them.
void LandFingers(std::initializer_list<SDL_FingerID> fingers, float x, float y) {
    SDL_Event mouse{};
    mouse.type = SDL_MOUSEBUTTONDOWN;
    mouse.button.which = SDL_TOUCH_MOUSEID;
    mouse.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&mouse);
    for (SDL_FingerID finger : fingers) {
        SDL_Event down = FingerEvent(SDL_FINGERDOWN, finger, x, y);
        SDL_PushEvent(&down);
    }
}

// The characters the overlay's last frame shows in full, in the order it drew them: each glyph
// ImGui drew is told by where it lies in the font's atlas, and one that its clip rectangle cuts
// is not shown. Spaces draw nothing and are not there.
std::string ShownText() {
    const ImFont& font = *ImGui::GetFont();
    std::map<std::pair<float, float>, const ImFontGlyph*> glyphs;
    for (const ImFontGlyph& g : font.Glyphs)
        if (g.Visible != 0) glyphs[{g.U0, g.V0}] = &g;
    std::string shown;
    const ImDrawData& data = *ImGui::GetDrawData();
    for (int l = 0; l < data.CmdListsCount; ++l) {
        const ImDrawList& list = *data.CmdLists[l];
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            const unsigned end = cmd.IdxOffset + cmd.ElemCount;
            for (unsigned i = cmd.IdxOffset; i + 2 < end; ++i) {
                const ImDrawVert& a = list.VtxBuffer[static_cast<int>(list.IdxBuffer[static_cast<int>(i)])];
                const ImDrawVert& c =
                    list.VtxBuffer[static_cast<int>(list.IdxBuffer[static_cast<int>(i + 2)])];
                const auto found = glyphs.find({a.uv.x, a.uv.y});
                if (found == glyphs.end() || c.uv.x != found->second->U1 || c.uv.y != found->second->V1)
                    continue;
                const bool whole = a.pos.x >= cmd.ClipRect.x - 0.5f && c.pos.x <= cmd.ClipRect.z + 0.5f &&
                                   a.pos.y >= cmd.ClipRect.y - 0.5f && c.pos.y <= cmd.ClipRect.w + 0.5f;
                if (whole && found->second->Codepoint < 0x80)
                    shown += static_cast<char>(found->second->Codepoint);
            }
        }
    }
    return shown;
}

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

// A browser hands a page a quick key's press and its release together, between two frames: the
// overlay still sees each key.
TEST_F(OverlayWindow, AKeyPressedAndLetGoBetweenTwoFramesCounts) {
    game.platform.preferences.SetInt("AAA_FIRST", 5);
    Press(SDL_SCANCODE_F1);
    Click(kOnOverlay, 14);
    const auto quickly = [this](SDL_Scancode key) {
        Key(key);
        Key(key, false);
        Frames(2);
    };
    quickly(SDL_SCANCODE_TAB);
    quickly(SDL_SCANCODE_BACKSPACE);
    Type("42");
    quickly(SDL_SCANCODE_RETURN);
    EXPECT_EQ(game.platform.preferences.GetInt("AAA_FIRST", 0), 42);
}

// A three-finger tap shows the overlay and another hides it; none of their fingers reaches the
// game. While it is shown, a finger landing on it is its own and one beside it the game's.
TEST_F(OverlayWindow, AThreeFingerTapShowsAndHidesTheOverlay) {
    Frame();
    const std::vector<std::uint8_t> drawnByTheGame = Pixels();
    const auto handOver = [this] {
        std::vector<bool> kept;
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0)
            if (event.type == SDL_FINGERDOWN) kept.push_back(Send(event));
        return kept;
    };
    const std::vector<bool> allKept{true, true, true};

    LandFingers({11, 12, 13}, 0.5f, 0.9f);
    EXPECT_EQ(handOver(), allKept);
    EXPECT_TRUE(developer->shown());
    for (SDL_FingerID f : {11, 12, 13}) EXPECT_TRUE(Send(Lifting(f, 0.5f, 0.9f)));
    Frames(2);
    EXPECT_NE(Pixels(), drawnByTheGame);

    // The overlay's window opens at the top left; the bottom of the picture is the game's.
    LandFingers({21}, 0.05f, 0.05f);
    EXPECT_EQ(handOver(), std::vector<bool>{true});
    EXPECT_TRUE(Send(Lifting(21, 0.05f, 0.05f)));
    LandFingers({22}, 0.5f, 0.99f);
    EXPECT_EQ(handOver(), std::vector<bool>{false});
    EXPECT_FALSE(Send(Lifting(22, 0.5f, 0.99f)));
    EXPECT_TRUE(developer->shown());

    LandFingers({31, 32, 33}, 0.5f, 0.9f);
    EXPECT_EQ(handOver(), allKept);
    EXPECT_FALSE(developer->shown());
    for (SDL_FingerID f : {31, 32, 33}) EXPECT_TRUE(Send(Lifting(f, 0.5f, 0.9f)));
    Frame();
    EXPECT_EQ(Pixels(), drawnByTheGame);
    // Hidden, a finger is the game's wherever it lands.
    LandFingers({41}, 0.05f, 0.05f);
    EXPECT_EQ(handOver(), std::vector<bool>{false});
    EXPECT_FALSE(Send(Lifting(41, 0.05f, 0.05f)));
}

// A key longer than its column shows whole, over as many lines as it takes, in the stored
// preferences and in the remote values, however narrow the window.
TEST_F(OverlayWindow, LongKeysShowWholeInTheirColumns) {
    const std::string key = "TIME_SHOWINTERTITIAL_NOT_SHOWINTERTITIAL";
    SDL_SetWindowSize(&window->sdlWindow(), 390, 844);
    // The game applies the remote value, and stores it, once it has fetched it.
    game.platform.services.remoteConfig.serverTemplate = {{key, "15"}};
    Frames(600);
    Key(SDL_SCANCODE_F1);
    Key(SDL_SCANCODE_F1, false);
    Frames(2);
    Snapshot("overlay-long-keys");
    const std::string shown = ShownText();
    ASSERT_NE(shown.find("Remoteconfiguration"), std::string::npos) << shown;
    const std::size_t preference = shown.find(key);
    ASSERT_NE(preference, std::string::npos) << shown;
    EXPECT_NE(shown.find(key, preference + key.size()), std::string::npos)
        << "the remote value's too: " << shown;
}

}  // namespace
