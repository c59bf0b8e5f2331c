/*
 * Turns one hard shake into a finished DIY drink: the detector calls ActiveShake, which starts the
 * sound and the delayed Shake sequence that refills the cup, counts the drink and hides the
 * screen.
 */
#include "gameplay/ShakePanel.h"

#include "foundation/AudioManager.h"
#include "foundation/DataManager.h"
#include "gameplay/GameplayManager.h"

void ShakePanel::Start() {
    // The base start squares the threshold, 5 to 25, to match the squared length it is compared
    // with.
    ShakeDetector::Start();
    onShake.push_back([this] { ActiveShake(); });
}

void ShakePanel::OnEnable() {
    // Arms the detector at each showing, as it disarms itself after a shake.
    canShake = true;
}

void ShakePanel::ActiveShake() {
    if (AudioManager* audio = AudioManager::Instance()) audio->OnShakeDrinkSource(audioShake);
    StartCoroutine(Shake());
}

platform::Routine ShakePanel::Shake() {
    co_await platform::WaitForSeconds(FINISH_DELAY);
    if (GameplayManager* gameplay = GameplayManager::Instance()) gameplay->ShakeDIYDone();
    DataManager::TOTAL_DRINK(DataManager::TOTAL_DRINK() + 1);
    FirebaseManagerLink* analytics = firebaseManager.get();
    if (analytics != nullptr) analytics->SetUserPropertyTotalDrink(DataManager::TOTAL_DRINK());
    gameObject().SetActive(false);
    // The screen is hidden now, which stops this sequence once it next waits; the last step
    // still runs.
    if (AudioManager* audio = AudioManager::Instance()) audio->OffShakeDrinkSource();
}
