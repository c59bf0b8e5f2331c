#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "gameplay/AdManagerLink.h"
#include "gameplay/AudioManagerLink.h"
#include "gameplay/GameplayManagerLink.h"
#include "gameplay/GameplayPanelLink.h"
#include "platform/EngineHost.h"

// Tells the player of the headless game what the liquid reports, one line per event, and
// counts the events the demo waits for. It stands where the drink controller, the screens, the
// sound player and the ad manager will sit.
class DemoNarrator final : public platform::Component,
                           public GameplayManagerLink,
                           public GameplayPanelLink,
                           public AudioManagerLink,
                           public AdManagerLink {
public:
    void StartAcceleration() override;
    void ChangeGravity() override {
        Say("the level is low: gravity turns so the toppings slide out");
        ++gravityTurns;
    }
    void CanShake() override { Say("drink finished: shake to make it again"); }
    void EndDring() override {
        Say("the cup has drained");
        ++drains;
    }
    void HidePanelCanHide() override {}
    void HideHand() override {}
    void ShowStep3() override {
        Say("hold-to-fill done: the topping list opens");
        ++step3;
    }
    void PlaySoundEffect(const platform::AudioClipRef& _audio) override;
    void PlayAudioDrink(const platform::AudioClipRef& _audio) override;
    void ShowInter(std::string_view _placement) override;

    // A new fill starts: the next full cup is news again.
    void ExpectFill() { fullAnnounced_ = false; }
    void Say(std::string_view what) const;

    int fullCups = 0;
    int gravityTurns = 0;
    int drains = 0;
    int step3 = 0;
    int interstitials = 0;
    int drinkSounds = 0;

private:
    bool fullAnnounced_ = false;
};
