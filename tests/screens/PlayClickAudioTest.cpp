/*
 * Builds small menu scenes with real buttons and checks what one click sets off, by comparing the
 * entries a MenuWorld log gains after a mark. Scene content goes in through the world's extra
 * hook, which has to be set before Start. The run to 1.0 then lets the components attach
 * themselves and analytics initialise, and only after that are clicks made and entries compared.
 */
#include "screens/PlayClickAudio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/UiButtonImpl.h"
#include "tests/screens/MenuWorld.h"

namespace {

using menutest::MenuWorld;
using Strings = std::vector<std::string>;
using ScreenName = DataManager::ScreenName;

// The rect goes on before the button. The returned reference is to a component of the scene's
// object, so the scene owns it and tests keep plain pointers to it.
platform::UiButton& AddButton(platform::Scene& s, const char* name) {
    platform::SceneObject& o = s.CreateObject(name);
    o.AddComponent<platform::UiRect>();
    return o.AddComponent<engine::UiButtonImpl>();
}

// What a click did: the screen's own handler, the click sound and the analytics event.
Strings Clicks(const MenuWorld& w, std::size_t mark) {
    // Entries of other kinds are filtered out, so unrelated log lines cannot upset the exact
    // comparisons.
    return w.Since(mark, {"handler", "play", "analytics_event event=button_click"});
}

TEST(PlayClickAudioTest, EveryClickPlaysTheClickSoundAndReportsTheScreenAndTheButtonsObject) {
    struct Case {
        ScreenName screen;
        const char* object;
        std::string event;
    };
    const std::vector<Case> cases = {
        {ScreenName::Main, "ButtonSetting",
         "analytics_event event=button_click screen_name=Main name=ButtonSetting"},
        {ScreenName::Gameplay, "ButtonBackToSelectLevel",
         "analytics_event event=button_click screen_name=Gameplay name=ButtonBackToSelectLevel"},
        {ScreenName::SelectDrink, "ButtonNext",
         "analytics_event event=button_click screen_name=SelectDrink name=ButtonNext"},
        {ScreenName::Step1DIY, "ButtonOk",
         "analytics_event event=button_click screen_name=Step1DIY name=ButtonOk"},
    };
    MenuWorld w;
    std::vector<platform::UiButton*> buttons;
    w.extra = [&](platform::Scene& s) {
        for (const Case& c : cases) {
            platform::UiButton& button = AddButton(s, c.object);
            // The screen's own handler, attached when the screen was created.
            button.onClick.Add([&w, name = std::string(c.object)] { w.Add("handler " + name); });
            // Added after the handler, so the click sound's listener comes later in onClick; the
            // expected order, handler before play, rests on this.
            button.gameObject().AddComponent<PlayClickAudio>().screenName = c.screen;
            buttons.push_back(&button);
        }
    };
    w.Start();
    w.RunTo(1.0);
    // The expected lists include analytics events, so a failed start-up stops the test here.
    ASSERT_TRUE(w.firebase->FirebaseInitialized());

    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].object);
        const std::size_t mark = w.Mark();

        ASSERT_TRUE(buttons[i]->Click());
        // The second click shows that the listener stays attached and does not build up: two
        // clicks give exactly two sets of three entries.
        ASSERT_TRUE(buttons[i]->Click());

        const std::string handler = "handler " + std::string(cases[i].object);
        EXPECT_EQ(Clicks(w, mark), (Strings{handler, "play Click Click", cases[i].event, handler,
                                            "play Click Click", cases[i].event}));
    }
}

TEST(PlayClickAudioTest, OnlyTheButtonOnItsOwnObjectCounts) {
    MenuWorld w;
    platform::UiButton* own = nullptr;
    platform::UiButton* other = nullptr;
    PlayClickAudio* onButton = nullptr;
    PlayClickAudio* withoutButton = nullptr;
    w.extra = [&](platform::Scene& s) {
        other = &AddButton(s, "ButtonElsewhere");
        own = &AddButton(s, "ButtonNext");
        onButton = &own->gameObject().AddComponent<PlayClickAudio>();
        withoutButton = &s.CreateObject("Label").AddComponent<PlayClickAudio>();
        // Scene values that the lookup replaces.
        onButton->button = platform::RefTo(*other);
        withoutButton->button = platform::RefTo(*other);
    };
    w.Start();
    w.RunTo(1.0);
    ASSERT_TRUE(w.firebase->FirebaseInitialized());

    EXPECT_EQ(onButton->button.get(), own);
    EXPECT_EQ(withoutButton->button.get(), nullptr);
    // One listener on its own button, none on the other: the reference set in the scene was
    // replaced before anything subscribed through it.
    EXPECT_EQ(own->onClick.size(), 1u);
    EXPECT_EQ(other->onClick.size(), 0u);

    const std::size_t mark = w.Mark();
    ASSERT_TRUE(other->Click());
    EXPECT_EQ(Clicks(w, mark), Strings{}) << "a component without a button never plays or reports";
}

}  // namespace
