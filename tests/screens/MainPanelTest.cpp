/*
 * Presses the main menu's buttons in a whole game scene and checks what follows in the stored
 * preferences, the mixer, the icons and the scene's timeline. Preferences and scene changes go in
 * before the first frame, because the menu starts in that frame. Where order matters, a test takes
 * a mark in the timeline, acts, and compares the entries written since, so a missing, repeated or
 * misplaced entry fails.
 */
#include "screens/MainPanel.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/screens/MenuWorld.h"

namespace {

using menutest::MenuWorld;
using Strings = std::vector<std::string>;

// One on/off pair for music and one for vibration. Comparing all four at once also catches a
// button that disturbs the other setting's pair.
struct Icons {
    bool onMusic;
    bool offMusic;
    bool onVibration;
    bool offVibration;
    bool operator==(const Icons&) const = default;
};

Icons IconsOf(const MenuWorld& w) {
    return {w.iconOnMusic->enabled, w.iconOffMusic->enabled, w.iconOnVibration->enabled,
            w.iconOffVibration->enabled};
}

float Stored(MenuWorld& w, std::string_view key) {
    // The default of -1 is no volume these tests expect, so a key that was never written can't
    // pass for a stored 0 or 1.
    return w.game.platform.preferences.GetFloat(key, -1.0f);
}

float Decibels(MenuWorld& w, std::string_view parameter) {
    // Starts at a level no test expects (they look for -60 and 0). A failed read doesn't end the
    // test here, so an untouched value must not look like a right one.
    float db = 1.0f;
    EXPECT_TRUE(w.game.platform.audio.GetMixerFloat(parameter, db));
    return db;
}

TEST(MainPanelTest, TheIconsShowTheStoredSettingsFromTheFirstFrame) {
    struct Case {
        const char* name;
        std::optional<float> music;  // none: a first launch
        bool vibrationOff;
        Icons icons;
    };
    const std::vector<Case> cases = {
        {"first launch", std::nullopt, false, {true, false, true, false}},
        {"any volume above 0 is on", 0.25f, true, {true, false, false, true}},
        {"music off", 0.0f, false, {false, true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuWorld w;
        // Written only when the case has a value: a first launch must find no key at all, which is
        // not the same as a stored 0.
        if (c.music) w.game.platform.preferences.SetFloat("MUSIC", *c.music);
        // The stored number has the inverse sense: 1 means vibration is off, and with no key it is
        // on.
        if (c.vibrationOff) w.game.platform.preferences.SetInt("VIBRATION", 1);

        w.Start();

        EXPECT_EQ(IconsOf(w), c.icons);
    }
}

TEST(MainPanelTest, TheMusicButtonTwiceTurnsMusicAndSoundOffAndOnAgain) {
    MenuWorld w;
    w.Start();

    ASSERT_TRUE(w.buttonMusic->Click());
    EXPECT_EQ(Stored(w, "MUSIC"), 0.0f);
    EXPECT_EQ(Stored(w, "SOUND"), 0.0f);
    // Volume 0 reads as -60 dB in the mixer, and volume 1 below as 0 dB.
    EXPECT_EQ(Decibels(w, "Music"), -60.0f);
    EXPECT_EQ(Decibels(w, "Sound"), -60.0f);
    EXPECT_EQ(IconsOf(w), (Icons{false, true, true, false}));

    ASSERT_TRUE(w.buttonMusic->Click());
    EXPECT_EQ(Stored(w, "MUSIC"), 1.0f);
    EXPECT_EQ(Stored(w, "SOUND"), 1.0f);
    EXPECT_EQ(Decibels(w, "Music"), 0.0f);
    EXPECT_EQ(Decibels(w, "Sound"), 0.0f);
    EXPECT_EQ(IconsOf(w), (Icons{true, false, true, false}));
}

TEST(MainPanelTest, TheSoundAlwaysFollowsTheMusicButton) {
    struct Case {
        float music;
        float sound;
        float after;  // both volumes after one press
    };
    // The new value comes from the music alone. With music 0 and sound 0.4 one press gives 1 for
    // both; a sound toggled by its own value would have gone to 0.
    for (const Case& c : {Case{0.25f, 0.7f, 0.0f}, Case{0.0f, 0.4f, 1.0f}, Case{0.0f, 0.0f, 1.0f}}) {
        SCOPED_TRACE("music " + std::to_string(c.music) + " sound " + std::to_string(c.sound));
        MenuWorld w;
        w.game.platform.preferences.SetFloat("MUSIC", c.music);
        w.game.platform.preferences.SetFloat("SOUND", c.sound);
        w.Start();

        ASSERT_TRUE(w.buttonMusic->Click());

        EXPECT_EQ(Stored(w, "MUSIC"), c.after);
        EXPECT_EQ(Stored(w, "SOUND"), c.after);
        EXPECT_EQ(w.iconOnMusic->enabled, c.after > 0.0f);
        EXPECT_EQ(w.iconOffMusic->enabled, c.after == 0.0f);
    }
}

TEST(MainPanelTest, TurningVibrationOnVibratesOnceAndTurningItOffDoesNot) {
    MenuWorld w;
    w.Start();
    ASSERT_TRUE(w.audio->CheckOnVibration());

    ASSERT_TRUE(w.buttonVibration->Click());
    EXPECT_FALSE(w.audio->CheckOnVibration());
    EXPECT_EQ(IconsOf(w), (Icons{true, false, false, true}));
    // The count runs over the whole test: still 0 after switching off, then 1 after switching on.
    EXPECT_EQ(w.game.platform.device.vibrations(), 0);

    ASSERT_TRUE(w.buttonVibration->Click());
    EXPECT_TRUE(w.audio->CheckOnVibration());
    EXPECT_EQ(IconsOf(w), (Icons{true, false, true, false}));
    EXPECT_EQ(w.game.platform.device.vibrations(), 1);
}

TEST(MainPanelTest, EveryShowingMovesToThePlayMixAndAsksForTheBanner) {
    MenuWorld w;
    w.Start();
    EXPECT_EQ(w.Since(0, {"snapshot", "ads_load_banner"}), (Strings{"snapshot Play 1", MenuWorld::kBanner}));

    // DIY leaves the DIY mix on until the menu shows again.
    ASSERT_TRUE(w.buttonDIY->Click());
    w.RunTo(3.0);
    // Taken after the DIY press, so that its own "snapshot DIY 1" stays out of the comparison.
    std::size_t mark = w.Mark();
    w.ui->ActiveMainPanel();
    EXPECT_EQ(w.Since(mark, {"snapshot", "ads_load_banner"}),
              (Strings{"snapshot Play 1", MenuWorld::kBanner}));

    mark = w.Mark();
    // The menu is already up here; hiding it first makes the next call a new showing.
    w.menu->gameObject().SetActive(false);
    w.ui->ActiveMainPanel();
    EXPECT_EQ(w.Since(mark, {"snapshot", "ads_load_banner"}),
              (Strings{"snapshot Play 1", MenuWorld::kBanner}));

    // Shown three times, its buttons still have one handler each.
    ASSERT_TRUE(w.buttonMusic->Click());
    EXPECT_EQ(Stored(w, "MUSIC"), 0.0f);
}

TEST(MainPanelTest, PlayAndDIYOpenTheirScreenHideTheMenuAndAskForTheirInterstitial) {
    struct Case {
        const char* name;
        // A pointer to the member, not to a button: each case builds its own world, and the button
        // exists only once that world has loaded.
        platform::UiButton* MenuWorld::*button;
        Strings timeline;
        bool normalBack;
    };
    const std::vector<Case> cases = {
        {"Play",
         &MenuWorld::buttonPlay,
         // The step hints a DIY game left up go too.
         {"SelectDrinkPanel shown", "MainPanel hidden", "TextStep2 hidden", "TextStep3 hidden",
          MenuWorld::Interstitial("StartNormalMode")},
         true},
        {"DIY",
         &MenuWorld::buttonDIY,
         {"ListWaterPanel shown", "MainPanel hidden", "snapshot DIY 1",
          MenuWorld::Interstitial("StartDIYMode")},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuWorld w;
        // The interstitial has to be ready before the press, or its timeline entry would not
        // appear as expected.
        w.StartAndSettle();
        // Starts from the opposite value, so that the press has to change it in both cases.
        w.gameplay->normalBack = !c.normalBack;
        std::map<std::string, bool, std::less<>> normalBackAt;
        // Notes the flag at the moment of each entry. For Play it starts false, is still false at
        // "MainPanel hidden" and is true at the interstitial's entry, which places the change
        // between the two.
        w.onEntry = [&w, &normalBackAt](std::string_view entry) {
            normalBackAt[std::string(entry)] = w.gameplay->normalBack;
        };
        const std::size_t mark = w.Mark();

        ASSERT_TRUE((w.*c.button)->Click());

        EXPECT_EQ(w.Since(mark, {"SelectDrinkPanel", "ListWaterPanel", "MainPanel", "TextStep", "snapshot",
                                 "analytics_event event=show_interstitial_ads"}),
                  c.timeline);
        EXPECT_EQ(w.gameplay->normalBack, c.normalBack);
        // Set after the menu hid itself and before the interstitial is asked for.
        EXPECT_EQ(normalBackAt["MainPanel hidden"], !c.normalBack);
        // The last expected entry is the interstitial request in both cases.
        EXPECT_EQ(normalBackAt[c.timeline.back()], c.normalBack);
    }
}

TEST(MainPanelTest, AMenuWithNothingSetStillAsksForTheBannerAndItsHandlersStillWork) {
    MenuWorld w;
    // Runs while the scene is being built, after the world has taken its own pointers to the
    // buttons and icons and before the first frame. The menu therefore starts with nothing set,
    // while the test can still reach the buttons through the world.
    w.extra = [&w](platform::Scene&) {
        MainPanel& menu = *w.menu;
        menu.buttonPlay.reset();
        menu.buttonDIY.reset();
        menu.buttonMusic.reset();
        menu.buttonVibration.reset();
        menu.iconOnMusic.reset();
        menu.iconOffMusic.reset();
        menu.iconOnVibration.reset();
        menu.iconOffVibration.reset();
        menu.audioMixer.reset();
        menu.snapPlay = nullptr;
        menu.snapDIY = nullptr;
    };
    w.Start();
    EXPECT_EQ(w.Since(0, {"snapshot", "ads_load_banner"}), (Strings{MenuWorld::kBanner}));

    // The buttons are in the scene but not the menu's: they only click.
    for (platform::UiButton* button : {w.buttonPlay, w.buttonDIY, w.buttonMusic, w.buttonVibration})
        EXPECT_EQ(button->onClick.size(), 1u) << "the click sound's handler alone";

    // Called directly, since no button leads to the handlers here. The setting is still stored
    // with no icons or mixer to update.
    w.menu->OnClickButtonMusic();
    EXPECT_EQ(Stored(w, "MUSIC"), 0.0f);
    w.menu->OnClickButtonVibration();
    EXPECT_FALSE(w.audio->CheckOnVibration());
    const std::size_t mark = w.Mark();
    w.menu->OnClickButtonDIY();
    EXPECT_TRUE(w.listWater->gameObject().activeSelf());
    EXPECT_FALSE(w.menu->gameObject().activeSelf());
    // Without a DIY snapshot the mixer is left alone, though the screens have changed over as
    // usual.
    EXPECT_EQ(w.Since(mark, {"snapshot"}), Strings{});
}

}  // namespace
