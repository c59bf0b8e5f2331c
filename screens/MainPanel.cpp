#include "screens/MainPanel.h"

#include <utility>

#include "ads/IronSourceDemoScript.h"
#include "foundation/AudioManager.h"
#include "gameplay/GameplayManager.h"
#include "links/GameplayPanelLink.h"
#include "platform/Device.h"
#include "screens/UIManager.h"

namespace {

constexpr float kSnapshotSeconds = 1.0f;

// Moves the mix to `snapshot`; without a mixer or a snapshot in the scene the mix stays as it is.
void TransitionTo(const platform::Ref<platform::AudioMixer>& mixer,
                  const platform::AudioMixerSnapshotRef& snapshot) {
    if (platform::AudioMixer* m = mixer.get(); m != nullptr && snapshot)
        m->TransitionToSnapshot(*snapshot, kSnapshotSeconds);
}

// A click handler that calls `handler` on the menu for as long as the menu exists.
platform::Signal<>::Handler On(MainPanel& menu, void (MainPanel::*handler)()) {
    return [self = platform::RefTo(menu), handler] {
        if (MainPanel* m = self.get()) (m->*handler)();
    };
}

void Attach(const platform::Ref<platform::UiButton>& button, platform::Signal<>::Handler handler) {
    if (platform::UiButton* b = button.get()) b->onClick.Add(std::move(handler));
}

}  // namespace

void MainPanel::Awake() {
    Attach(buttonPlay, On(*this, &MainPanel::OnClickButtonPlay));
    Attach(buttonDIY, On(*this, &MainPanel::OnClickButtonDIY));
    Attach(buttonMusic, On(*this, &MainPanel::OnClickButtonMusic));
    Attach(buttonVibration, On(*this, &MainPanel::OnClickButtonVibration));
}

void MainPanel::Start() {
    RefreshMusicIcons();
    RefreshVibrationIcons();
}

void MainPanel::OnEnable() {
    // Back on the menu the mix returns to the normal one, whichever mode the player came from.
    TransitionTo(audioMixer, snapPlay);
    if (IronSourceDemoScript* ads = IronSourceDemoScript::Instance()) ads->ShowBannerBottom();
}

void MainPanel::OnClickButtonPlay() {
    UIManager* ui = UIManager::Instance();
    if (ui != nullptr) ui->ActiveSelectDrinkPanel();
    gameObject().SetActive(false);
    // The gameplay screen's back button returns to the drink carousel.
    if (GameplayManager* gameplay = GameplayManager::Instance()) gameplay->normalBack = true;
    // A DIY game may have left its step hints up on the hidden gameplay screen.
    if (GameplayPanel* panel = UIManager::Gameplay()) panel->UnShowStep();
    if (IronSourceDemoScript* ads = IronSourceDemoScript::Instance()) ads->ShowInter("StartNormalMode");
}

void MainPanel::OnClickButtonDIY() {
    if (UIManager* ui = UIManager::Instance()) ui->ActiveListWaterPanel(true);
    gameObject().SetActive(false);
    // The gameplay screen's back button returns to the liquid list.
    if (GameplayManager* gameplay = GameplayManager::Instance()) gameplay->normalBack = false;
    // The DIY mix stays until the menu shows again.
    TransitionTo(audioMixer, snapDIY);
    if (IronSourceDemoScript* ads = IronSourceDemoScript::Instance()) ads->ShowInter("StartDIYMode");
}

void MainPanel::OnClickButtonMusic() {
    AudioManager* audio = AudioManager::Instance();
    if (audio == nullptr) return;
    // One button for both: the sound effects have no switch of their own and follow the music.
    const float volume = audio->GetMusicVolumn() > 0.0f ? 0.0f : 1.0f;
    audio->SetMusicVolumn(volume);
    audio->SetSoundVolumn(volume);
    RefreshMusicIcons();
}

void MainPanel::OnClickButtonVibration() {
    AudioManager* audio = AudioManager::Instance();
    if (audio == nullptr) return;
    audio->SetVibration(!audio->CheckOnVibration());
    RefreshVibrationIcons();
    // The one vibration of the game: it lets the player feel that vibration is now on.
    if (audio->CheckOnVibration()) scene().device().Vibrate();
}

void MainPanel::RefreshMusicIcons() {
    const AudioManager* audio = AudioManager::Instance();
    if (audio == nullptr) return;
    const float volume = audio->GetMusicVolumn();
    if (platform::UiImage* on = iconOnMusic.get()) on->enabled = volume > 0.0f;
    if (platform::UiImage* off = iconOffMusic.get()) off->enabled = volume == 0.0f;
}

void MainPanel::RefreshVibrationIcons() {
    const AudioManager* audio = AudioManager::Instance();
    if (audio == nullptr) return;
    const bool on = audio->CheckOnVibration();
    if (platform::UiImage* icon = iconOnVibration.get()) icon->enabled = on;
    if (platform::UiImage* icon = iconOffVibration.get()) icon->enabled = !on;
}
