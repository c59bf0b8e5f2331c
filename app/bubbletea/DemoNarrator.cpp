/*
 * Reports game events on stdout and counts them; the handlers here all print through Say, which
 * stamps each line with game time and liquid level.
 */
#include "app/bubbletea/DemoNarrator.h"

#include "gameplay/WaterController.h"

void DemoNarrator::Say(std::string_view what) const {
    const double t = scene().time().time;
    const WaterController* water = WaterController::Instance();
    // Without a controller or its zippyWater the level prints as 0.00.
    const float level = water != nullptr && water->zippyWater ? water->zippyWater->height : 0.0f;
    std::printf("[%7.2f s] level %5.2f  %.*s\n", t, static_cast<double>(level), static_cast<int>(what.size()),
                what.data());
}

void DemoNarrator::StartAcceleration() {
    // Repeated calls within one fill count once, until ExpectFill clears the flag.
    if (fullAnnounced_) return;
    fullAnnounced_ = true;
    ++fullCups;
    Say("the cup is full: tilt the phone to drink");
}

void DemoNarrator::PlaySoundEffect(const platform::AudioClipRef& _audio) {
    if (_audio) Say("sound: " + _audio->name);
}

// Each call counts, even with an empty clip.
void DemoNarrator::PlayAudioDrink(const platform::AudioClipRef& _audio) {
    // The sound player will guard this; here one line per sip start is enough.
    if (drinkSounds++ == 0 && _audio) Say("sound: " + _audio->name + " (slurp)");
}

void DemoNarrator::ShowInter(std::string_view _placement) {
    ++interstitials;
    Say("interstitial requested at \"" + std::string(_placement) + "\"");
}
