/*
 * Hooks one click handler onto the button of its own object at start, which plays the click sound
 * and then logs the click.
 */
#include "screens/PlayClickAudio.h"

#include "foundation/AudioManager.h"
#include "telemetry/FirebaseManager.h"

void PlayClickAudio::Start() {
    // Always the button on this object, whatever the scene had set.
    platform::UiButton* own = GetComponent<platform::UiButton>();
    button = platform::RefOrNone(own);
    if (own == nullptr) return;
    // Captures a handle instead of this, so a click arriving after the component is gone does
    // nothing.
    own->onClick.Add([self = platform::RefTo(*this)] {
        const PlayClickAudio* click = self.get();
        if (click == nullptr) return;
        if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudioClick();
        if (FirebaseManager* firebase = FirebaseManager::Instance())
            firebase->LogButtonClick(DataManager::ScreenNameText(click->screenName),
                                     click->gameObject().name());
    });
}
