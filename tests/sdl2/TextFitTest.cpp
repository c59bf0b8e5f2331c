#include "backends/sdl2/SdlHandles.h"
#include "backends/sdl2/TextFit.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Ui.h"
#include "platform/host/SceneObject.h"
#include "tests/support/SceneGame.h"

namespace {

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The game's rounded font, as the labels use it.
class TextFitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        font.reset(TTF_OpenFont(BUBBLETEA_RESOURCE_DIR "/fonts/Comfortaa-Bold.ttf", 32));
        ASSERT_NE(font, nullptr) << TTF_GetError();
    }
    void TearDown() override {
        font.reset();
        TTF_Quit();
    }

    int Width(const std::string& line, int size) {
        TTF_SetFontSize(font.get(), size);
        int w = 0;
        int h = 0;
        TTF_SizeUTF8(font.get(), line.c_str(), &w, &h);
        return w;
    }

    sdl2::Font font;
};

struct Case {
    const char* name;
    const char* text;
    int pixelSize;
    int outline;
    sdl2::TextFit::Box box;
    int lines;     // how many it is laid out in
    bool shrinks;  // whether it is smaller than asked
};

class TextFitCases : public TextFitTest, public ::testing::WithParamInterface<Case> {};

// Whatever the text and the box, the label keeps inside the box, every word whole and in its
// order, at the size asked for unless that would not fit.
TEST_P(TextFitCases, KeepsInsideItsBoxWithEveryWordWhole) {
    const Case& c = GetParam();
    const sdl2::TextFit::Fitted fitted = sdl2::TextFit::Fit(*font, c.text, c.pixelSize, c.outline, c.box);
    EXPECT_TRUE(fitted.fits);
    EXPECT_LE(fitted.width, c.box.width);
    EXPECT_LE(fitted.height, c.box.height);
    EXPECT_EQ(Words(fitted.lines), Words(c.text)) << fitted.lines;
    const std::vector<std::string> lines = Lines(fitted.lines);
    EXPECT_EQ(static_cast<int>(lines.size()), c.lines) << fitted.lines;
    for (const std::string& line : lines)
        EXPECT_LE(Width(line, fitted.pixelSize) + 2 * fitted.outline, c.box.width) << line;
    if (c.shrinks) {
        EXPECT_LT(fitted.pixelSize, c.pixelSize);
        // As large as fits: a size larger than it would not.
        const sdl2::TextFit::Fitted larger =
            sdl2::TextFit::Fit(*font, c.text, fitted.pixelSize + 1, c.outline, c.box);
        EXPECT_NE(larger.pixelSize, fitted.pixelSize + 1);
    } else {
        EXPECT_EQ(fitted.pixelSize, c.pixelSize);
        EXPECT_EQ(fitted.outline, c.outline);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Labels, TextFitCases,
    ::testing::Values(
        // "Close in 3" is a pixel wider than its box had room for at 44 pixels, "Close in 2" not.
        Case{"CountdownOnOneLine", "Close in 3", 44, 0, {232, 110}, 1, false},
        Case{"CountdownShrinksRatherThanWrap", "Close in 3", 44, 0, {212, 60}, 1, true},
        Case{"BreaksBetweenWords", "Shake to make another one!", 64, 4, {600, 160}, 2, false},
        Case{"ShrinksWhenTheLinesWouldNotFit", "Unlock this background?", 50, 0, {540, 70}, 1, true},
        Case{"ALongWordShrinksAndIsNeverBroken",
             "TIME_SHOWINTERTITIAL_NOT_SHOWINTERTITIAL",
             30,
             0,
             {500, 200},
             1,
             true},
        Case{"KeepsItsRunsOfSpaces", "Test ad   Banner: DefaultBanner", 44, 0, {1040, 144}, 1, false},
        Case{"KeepsItsLineBreaks", "Brown\nSugar", 40, 0, {400, 200}, 2, false},
        Case{"CountsItsOutline", "Brown Sugar", 40, 6, {260, 70}, 1, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(TextFitTest, ALineKeepsItsRunsOfSpacesAndLosesThemAtABreak) {
    const sdl2::TextFit::Fitted one = sdl2::TextFit::Fit(*font, "  Test ad   Banner  ", 20, 0, {1000, 100});
    EXPECT_EQ(one.lines, "Test ad   Banner");
    const int width = Width("Test ad", 20);
    const sdl2::TextFit::Fitted two = sdl2::TextFit::Fit(*font, "Test ad   Banner", 20, 0, {width + 2, 100});
    EXPECT_EQ(two.lines, "Test ad\nBanner");
}

TEST_F(TextFitTest, ATextTooLongEvenAtAThirdOfItsSizeSaysSo) {
    const sdl2::TextFit::Fitted fitted = sdl2::TextFit::Fit(*font, "Unbreakable", 40, 0, {50, 100});
    EXPECT_FALSE(fitted.fits);
    EXPECT_EQ(fitted.pixelSize, 40 / sdl2::TextFit::kShrinksTo);
    EXPECT_EQ(fitted.lines, "Unbreakable");
}

// What SDL_ttf renders of the laid-out lines takes the room the layout measured for it, with
// and without an outline: the label drawn is the label fitted.
TEST_F(TextFitTest, TheRenderedLinesTakeTheRoomTheyWereFittedIn) {
    for (const int outline : {0, 5}) {
        const sdl2::TextFit::Fitted fitted =
            sdl2::TextFit::Fit(*font, "Tap the toppings to drop them in", 56, outline, {600, 200});
        ASSERT_TRUE(fitted.fits);
        ASSERT_EQ(Lines(fitted.lines).size(), 2u);
        TTF_SetFontOutline(font.get(), fitted.outline);
        const sdl2::Surface rendered(
            TTF_RenderUTF8_Blended_Wrapped(font.get(), fitted.lines.c_str(), SDL_Color{0, 0, 0, 255}, 0));
        TTF_SetFontOutline(font.get(), 0);
        ASSERT_NE(rendered, nullptr) << TTF_GetError();
        EXPECT_LE(rendered->w, fitted.width) << "outline " << outline;
        EXPECT_LE(rendered->h, fitted.height) << "outline " << outline;
        EXPECT_GE(rendered->h, fitted.height - 2 * fitted.outline) << "outline " << outline;
    }
}

// Every label of the game's screens, shown or not, fits its box at the sizes the game is seen at
// (the screenshots' 450 x 800, a 540 x 960 window, the reference display and a phone's page) and
// keeps near the size it was given: a box too small for its text would shrink it out of the
// family of the others.
TEST_F(TextFitTest, EveryLabelOfTheGameFitsItsBoxNearItsOwnSize) {
    SceneGame game;
    game.Build();
    int labels = 0;
    game.scene().VisitObjects([&](platform::SceneObject& o) {
        const auto* text = o.GetComponent<platform::UiText>();
        const auto* rect = o.GetComponent<platform::UiRect>();
        if (text == nullptr || rect == nullptr) return true;
        ++labels;
        for (const float scale : {800.0f / 1920.0f, 0.5f, 1.0f, 2532.0f / 2080.0f * 1080.0f / 1170.0f}) {
            const int size = static_cast<int>(std::lround(text->fontSize * scale));
            const int outline = (text->outlineColor & 0xffu) != 0
                                    ? static_cast<int>(std::lround(text->outlineWidth * scale))
                                    : 0;
            const sdl2::TextFit::Box box{static_cast<int>(rect->sizeDelta.x * scale),
                                         static_cast<int>(rect->sizeDelta.y * scale)};
            const sdl2::TextFit::Fitted fitted = sdl2::TextFit::Fit(*font, text->text, size, outline, box);
            EXPECT_TRUE(fitted.fits) << o.name() << " '" << text->text << "' at " << scale;
            EXPECT_GE(fitted.pixelSize, 0.85f * static_cast<float>(size))
                << o.name() << " '" << text->text << "' at " << scale << ": " << fitted.pixelSize << " of "
                << size;
        }
        return true;
    });
    EXPECT_GE(labels, 12);
}

}  // namespace
