#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "ads/IronSourceDemoScript.h"
#include "app/overlay/OverlayReadout.h"
#include "platform/Ui.h"
#include "tests/support/SceneGame.h"

namespace {

// The game on its menu, its services started, read as the overlay reads it.
class OverlayReadoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.definition.parts.loadingScreen = false;
        game.platform.services.remoteConfig.serverTemplate = game.content.remoteTemplate;
        game.Build([](platform::Scene& s) { s.FindObject("MainPanel")->SetActive(true); });
        // The analytics gate open, the remote values active and the first ads loaded.
        game.engine.RunSeconds(3.0);
    }
    overlay::OverlayReadout Read() { return overlay::OverlayReadout::Read(game.scene(), sources); }

    SceneGame game;
    overlay::OverlayReadout::Sources sources{game.platform.services,
                                             [this] { return game.platform.preferences.values(); }};
};

// What the game sent is there, newest first with its parameters, beside the values the remote
// configuration made active, the store's values and the ads: loaded and allowed, then the
// interstitial the DIY button offers up and the pacing started again.
TEST_F(OverlayReadoutTest, ListsWhatTheGameSentTheServices) {
    const overlay::OverlayReadout before = Read();
    EXPECT_TRUE(before.ads.interstitialReady);
    EXPECT_TRUE(before.ads.intervalPassed);
    EXPECT_FALSE(before.ads.fullScreenAdUp);
    EXPECT_EQ(before.ads.interval, 15);

    game.scene().FindObject("ButtonDIY")->GetComponent<platform::UiButton>()->Click();
    game.Frames(1);
    const overlay::OverlayReadout readout = Read();

    ASSERT_FALSE(readout.events.empty());
    const auto& sent = game.platform.services.analytics.events();
    EXPECT_EQ(readout.eventsInAll, sent.size());
    const auto click = std::find_if(readout.events.begin(), readout.events.end(),
                                    [](const auto& e) { return e.name == "button_click"; });
    ASSERT_NE(click, readout.events.end());
    EXPECT_EQ(click->parameters, "screen_name=Main, name=ButtonDIY");
    EXPECT_EQ(readout.events.front().name, sent.back().name);

    EXPECT_NE(
        std::find(readout.remoteValues.begin(), readout.remoteValues.end(),
                  std::pair<std::string, std::string>("TIME_SHOWINTERTITIAL_NOT_SHOWINTERTITIAL", "15")),
        readout.remoteValues.end());
    EXPECT_EQ(readout.preferences, game.platform.preferences.values());
    EXPECT_TRUE(readout.ads.fullScreenAdUp);
    EXPECT_FALSE(readout.ads.intervalPassed);
    ASSERT_TRUE(readout.ads.sinceLastFullScreenAd);
    EXPECT_LT(*readout.ads.sinceLastFullScreenAd, 0.1f);
}

// The reminders the game schedules as it goes to the background are listed with their dates on
// the phone's wall clock.
TEST_F(OverlayReadoutTest, ListsTheScheduledReminders) {
    EXPECT_TRUE(Read().reminders.empty());
    game.engine.Pause(true);
    const overlay::OverlayReadout readout = Read();
    ASSERT_FALSE(readout.reminders.empty());
    for (const auto& reminder : readout.reminders) {
        EXPECT_THAT(reminder.deliveryTime,
                    ::testing::MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}"));
        EXPECT_FALSE(reminder.title.empty());
    }
}

// The frames the game's loop measured are summed up over the latest seconds only, so that the
// overlay follows the screen being played rather than the loading long before; a loop that
// measures nothing shows nothing.
TEST_F(OverlayReadoutTest, SumsUpTheLatestFramesTheLoopMeasured) {
    EXPECT_FALSE(Read().frames);
    overlay::FrameTiming timing;
    for (int i = 0; i < 100; ++i) timing.Record(50.0 * i, 50.0 * i + 45.0);
    for (int i = 0; i < 300; ++i) timing.Record(5000.0 + 10.0 * i, 5000.0 + 10.0 * i + 8.0);
    sources.frames = [&timing](double spanMs) { return timing.Summarise(spanMs); };
    const overlay::OverlayReadout readout = Read();
    ASSERT_TRUE(readout.frames);
    EXPECT_EQ(readout.frames->frames, 201u);
    EXPECT_DOUBLE_EQ(readout.frames->p95Ms, 8.0);
    EXPECT_NEAR(readout.frames->framesPerSecond, 100.0, 1e-9);
}

// Reading finds the managers where they are and never makes one: a scene without the ad manager
// stays without it.
TEST(OverlayReadoutScene, ReadingMakesNoManager) {
    SceneGame game;
    game.definition.parts = {};
    game.definition.parts.camera = true;
    game.Build();
    overlay::OverlayReadout::Sources sources{game.platform.services, {}};
    const overlay::OverlayReadout readout = overlay::OverlayReadout::Read(game.scene(), sources);
    EXPECT_FALSE(readout.ads.sinceLastFullScreenAd);
    EXPECT_EQ(game.scene().Count<IronSourceDemoScript>(), 0);
}

}  // namespace
