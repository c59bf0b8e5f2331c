/*
 * Calls the label's three text methods in turn on a headless game and reads back the text
 * component it refers to, then clears that reference and checks that a further call changes
 * nothing.
 */
#include "screens/LoadingText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/HeadlessGame.h"

namespace {

TEST(LoadingTextTest, TheThreeStepsOfTheLabel) {
    struct Step {
        void (LoadingText::*call)();
        std::string text;
    };
    // The first step comes again at the end: going from three dots back to one shows that a call
    // replaces the text instead of adding to it.
    const std::vector<Step> steps = {{&LoadingText::ALoadding, "Loading ."},
                                     {&LoadingText::BLoadding, "Loading .."},
                                     {&LoadingText::CLoadding, "Loading ..."},
                                     {&LoadingText::ALoadding, "Loading ."}};
    HeadlessGame game;
    LoadingText* label = nullptr;
    platform::UiText* text = nullptr;
    game.Load([&](platform::Scene& s) {
        platform::SceneObject& o = s.CreateObject("TextLoading");
        text = &o.AddComponent<platform::UiText>();
        label = &o.AddComponent<LoadingText>();
        label->textLoading = platform::RefTo(*text);
    });
    for (const Step& step : steps) {
        (label->*step.call)();
        EXPECT_EQ(text->text, step.text);
    }

    label->textLoading.reset();
    label->BLoadding();  // nothing to write to
    // Still the last step's text; a write by BLoadding would have left two dots.
    EXPECT_EQ(text->text, "Loading .");
}

}  // namespace
