#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "tests/screens/GameplayScreenFixture.h"

namespace gameplayscreentest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr float kTime = PopupUnlockToppings::TIME;

class PopupTest : public GameplayScreenTest {
protected:
    // Waits for the reward of the video that was asked for; the frames run, or -1.
    int RunUntilRewarded() {
        const std::size_t mark = Mark();
        return RunUntil([this, mark] {
            return !Since(mark, "ads_notification event=RewardedVideoAdRewardedEvent").empty();
        });
    }
    // Called after the frame the closing began in: the animation takes 0.3 s of real time, so
    // the popup is still up 0.25 s in and gone at 0.375 s (frames of 1/8 s).
    void ExpectClosesWithinTime() {
        Frames(1);
        EXPECT_TRUE(popupObject->activeSelf());
        Frames(1);
        EXPECT_FALSE(popupObject->activeSelf());
        EXPECT_EQ(window->localScale(), platform::Vector3::zero());
        EXPECT_EQ(bgBlack->alpha, 0.0f);
    }
};

TEST_F(PopupTest, ARewardUnlocksTheLockedToppingForGoodAndClosesThePopup) {
    ShowScreen();
    StartDrink(true);
    std::size_t mark = Mark();

    // Topping 2 is locked in the first launch's set; a real tap on its button.
    ASSERT_TRUE(Locked(ToppingButton(2).iconLock));
    panel->ShowStep3();
    RunFor(0.5f);
    Tap(ToppingButton(2).transform().position());

    EXPECT_TRUE(popupObject->activeSelf());
    EXPECT_TRUE(popupToppingPart->activeSelf());
    EXPECT_FALSE(popupBGPart->activeSelf());
    // The popup's own picture, not the list button's.
    EXPECT_EQ(iconTopping->sprite, Asset("Topping/Topping 2/image"));
    EXPECT_THAT(Since(mark, "analytics_event event=ui_appear"),
                ElementsAre("analytics_event event=ui_appear screen_name=Gameplay name=UnlockTopping"));
    EXPECT_TRUE(gameplay->listTopping.empty());

    RunFor(kTime);
    mark = Mark();
    buttonVideo->Click();
    EXPECT_EQ(ads->placementReward, "UnlockTopping");
    EXPECT_THAT(Since(mark, "ads_show_rewarded_video"), ElementsAre("ads_show_rewarded_video"));
    // The popup waits for the video's end.
    ASSERT_GT(RunUntilRewarded(), 1);
    EXPECT_TRUE(data->GetStateUnLockTopping(2));
    EXPECT_EQ(game.scene().preferences().GetString(keys::KEY_DATA_TOPPING, ""),
              std::string(DataManager::DEFAULT_TOPPINGS) + "2,");
    EXPECT_FALSE(Locked(ToppingButton(2).iconLock));
    EXPECT_FALSE(data->GetStateUnLockBG(2));
    EXPECT_TRUE(Locked(BGButton(2).iconLock));
    // Unlocking does not place the topping.
    EXPECT_TRUE(gameplay->listTopping.empty());
    ExpectClosesWithinTime();

    // From now on the button drops topping 2 into the cup.
    ToppingButton(2).button->Click();
    ASSERT_EQ(gameplay->listTopping.size(), 1u);
    EXPECT_EQ(gameplay->listCountTopping[2], 1);
    EXPECT_FALSE(popupObject->activeSelf());
}

TEST_F(PopupTest, ABackgroundAfterAToppingShowsOnlyTheBackgroundAndUnlocksThatBackground) {
    ShowScreen();
    ToppingButton(2).button->Click();
    RunFor(kTime);
    buttonX->Click();
    RunFor(0.5f);
    ASSERT_FALSE(popupObject->activeSelf());
    std::size_t mark = Mark();

    // Background 2 is locked in the first launch's set; its button is the list's second.
    BGButton(2).button->Click();
    EXPECT_TRUE(popupObject->activeSelf());
    EXPECT_TRUE(popupBGPart->activeSelf());
    EXPECT_FALSE(popupToppingPart->activeSelf());
    EXPECT_EQ(iconBG->sprite, Asset("BG/BG2"));
    EXPECT_THAT(Since(mark, "analytics_event event=ui_appear"),
                ElementsAre("analytics_event event=ui_appear screen_name=Gameplay name=UnlockBG"));

    RunFor(kTime);
    buttonVideo->Click();
    EXPECT_EQ(ads->placementReward, "UnlockBG");
    ASSERT_GT(RunUntilRewarded(), 0);
    EXPECT_TRUE(data->GetStateUnLockBG(2));
    EXPECT_FALSE(Locked(BGButton(2).iconLock));
    EXPECT_FALSE(Locked(BGButton(1).iconLock));
    EXPECT_TRUE(Locked(BGButton(5).iconLock));
    EXPECT_FALSE(data->GetStateUnLockTopping(2));
    EXPECT_TRUE(Locked(ToppingButton(2).iconLock));
    ExpectClosesWithinTime();
}

TEST_F(PopupTest, TheCloseButtonClosesWithTheSameAnimationAndUnlocksNothing) {
    ShowScreen();
    ToppingButton(2).button->Click();
    RunFor(kTime);
    const std::string toppings = game.scene().preferences().GetString(keys::KEY_DATA_TOPPING, "");
    const std::size_t mark = Mark();

    buttonX->Click();
    Frames(1);
    // The in-back curve first swells the window a little before it shrinks away.
    EXPECT_NEAR(window->localScale().x, 1.0f - platform::Evaluate(platform::Ease::InBack, kFrame / kTime),
                1e-4f);
    EXPECT_GT(window->localScale().x, 1.0f);
    ExpectClosesWithinTime();
    EXPECT_EQ(game.scene().preferences().GetString(keys::KEY_DATA_TOPPING, ""), toppings);
    EXPECT_TRUE(Locked(ToppingButton(2).iconLock));
    EXPECT_THAT(Since(mark, "ads_show_rewarded_video"), IsEmpty());
}

TEST_F(PopupTest, ThePopupAnimatesOnTheRealTimeClockWhileTheListsFollowTheGame) {
    ShowScreen();
    bgBlack->alpha = 0.8f;
    ASSERT_EQ(window->localScale(), platform::Vector3::one());
    game.scene().SetTimeScale(0.0f);

    buttonTopping->Click();
    ToppingButton(2).button->Click();
    Frames(1);
    // Up from nothing along the out-back curve, which overshoots before settling.
    const float k = platform::Evaluate(platform::Ease::OutBack, kFrame / kTime);
    EXPECT_NEAR(window->localScale().x, k, 1e-4f);
    EXPECT_NEAR(window->localScale().z, k, 1e-4f);
    EXPECT_GT(window->localScale().x, 1.0f);
    Frames(2);
    EXPECT_EQ(window->localScale(), platform::Vector3::one());
    EXPECT_EQ(bgBlack->alpha, PopupUnlockToppings::RATIO_FADE_BLACK);
    EXPECT_EQ(viewTopping->sizeDelta.y, 0.0f);

    buttonX->Click();
    Frames(1);
    ExpectClosesWithinTime();

    // Each showing plays the opening again.
    BGButton(2).button->Click();
    Frames(1);
    EXPECT_NEAR(window->localScale().x, k, 1e-4f);
}

class PopupWithoutVideoTest : public PopupTest {
protected:
    void Script() override { game.platform.services.adNetwork.rewardedVideoAvailable = false; }
};

TEST_F(PopupWithoutVideoTest, WithNoVideoToShowThePopupStaysOpenAndUnlocksNothing) {
    ShowScreen();
    ToppingButton(2).button->Click();
    const std::size_t mark = Mark();

    buttonVideo->Click();
    RunFor(3.0f);

    EXPECT_THAT(Since(mark, "ads_show_rewarded_video"), IsEmpty());
    EXPECT_TRUE(popupObject->activeSelf());
    EXPECT_EQ(window->localScale(), platform::Vector3::one());
    EXPECT_FALSE(data->GetStateUnLockTopping(2));
    EXPECT_TRUE(Locked(ToppingButton(2).iconLock));
}

}  // namespace
}  // namespace gameplayscreentest
