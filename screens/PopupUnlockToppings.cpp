/*
 * Runs an unlock popup that serves two kinds of item, toppings and backgrounds, told apart by
 * isTopping. SetIdTopping or SetIDBG stores the item and activates the object; OnEnable then
 * starts the opening animation. The video button asks for a rewarded ad, whose handler records the
 * unlock, hides the lock icon in the gameplay list and closes the popup. The close button goes
 * straight to ClosePopup, which deactivates the object once its shrink has finished.
 */
#include "screens/PopupUnlockToppings.h"

#include <string>
#include <vector>

#include "ads/IronSourceDemoScript.h"
#include "foundation/DataManager.h"
#include "platform/Resources.h"
#include "platform/Tween.h"
#include "platform/host/SetActive.h"
#include "screens/ButtonBGInGameplay.h"
#include "screens/ButtonToppingGameplay.h"
#include "screens/GameplayPanel.h"
#include "screens/UIManager.h"
#include "telemetry/FirebaseManager.h"

namespace {

// The lock icon of a list entry, when the list has a live button there.
template <class Button>
void HideLock(const std::vector<platform::Ref<Button>>& list, int index) {
    // The sign is tested first because a negative index cast to size_t would become a huge number.
    // With 5 entries, indices 0 to 4 pass, while -1 and 5 are ignored.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return;
    if (Button* button = list[static_cast<std::size_t>(index)].get())
        if (platform::UiImage* lock = button->iconLock.get()) lock->enabled = false;
}

void LogAppear(std::string_view popupName) {
    if (FirebaseManager* analytics = FirebaseManager::Instance())
        analytics->LogUIAppear(DataManager::ScreenNameText(DataManager::ScreenName::Gameplay), popupName);
}

}  // namespace

void PopupUnlockToppings::Awake() {
    // The ad manager keeps the last reward handler for good, and buttons may sit elsewhere: both
    // reach the popup by handle.
    const platform::Ref<PopupUnlockToppings> self = platform::RefTo(*this);
    if (platform::UiButton* video = button.get())
        video->onClick.Add([self] {
            if (PopupUnlockToppings* p = self.get()) p->OnClickVideo();
        });
    if (platform::UiButton* close = buttonX.get())
        close->onClick.Add([self] {
            if (PopupUnlockToppings* p = self.get()) p->ClosePopup();
        });
}

void PopupUnlockToppings::OnEnable() {
    OpenPopup();
}

// Switches the popup to its topping side. The id, the flag and the picture are set before
// activation, so the window is already filled when it starts to grow.
void PopupUnlockToppings::SetIdTopping(int _id) {
    platform::SetActive(bg, false);
    platform::SetActive(topping, true);
    id = _id;
    isTopping = true;
    // Id 4 loads "Topping/Topping 4/image".
    if (platform::UiImage* picture = iconTopping.get())
        picture->sprite = scene().resources().LoadSprite("Topping/Topping " + std::to_string(_id) + "/image");
    gameObject().SetActive(true);
    LogAppear("UnlockTopping");
}

void PopupUnlockToppings::SetIDBG(int _id) {
    platform::SetActive(bg, true);
    platform::SetActive(topping, false);
    id = _id;
    isTopping = false;
    if (platform::UiImage* picture = iconBG.get())
        picture->sprite = scene().resources().LoadSprite("BG/BG" + std::to_string(_id));
    gameObject().SetActive(true);
    LogAppear("UnlockBG");
}

// The popup animates on the real-time clock: it must open and close even while the game's clock
// is stopped.
void PopupUnlockToppings::OpenPopup() {
    platform::Tweens& tweens = scene().tweens();
    platform::Transform* window = popup.get();
    // A zero-length tween puts the window at scale zero first, so each opening grows from nothing,
    // whatever scale the last use left.
    if (window != nullptr) tweens.Scale(*window, platform::Vector3::zero(), 0.0f).SetUpdate(true);
    if (platform::UiImage* black = bgBlack.get()) tweens.Fade(*black, RATIO_FADE_BLACK, TIME).SetUpdate(true);
    if (window != nullptr)
        tweens.Scale(*window, platform::Vector3::one(), TIME)
            .SetEase(platform::Ease::OutBack)
            .SetUpdate(true);
}

void PopupUnlockToppings::ClosePopup() {
    platform::Tweens& tweens = scene().tweens();
    if (platform::UiImage* black = bgBlack.get()) tweens.Fade(*black, 0.0f, TIME).SetUpdate(true);
    platform::Transform* window = popup.get();
    if (window == nullptr) return;
    // The object stays active for the 0.3 seconds of the shrink and is switched off only on
    // completion; doing it earlier would hide the animation.
    tweens.Scale(*window, platform::Vector3::zero(), TIME)
        .SetEase(platform::Ease::InBack)
        .SetUpdate(true)
        .OnComplete([self = gameObject().ref()] { platform::SetActive(self, false); });
}

void PopupUnlockToppings::OnClickVideo() {
    IronSourceDemoScript* ads = IronSourceDemoScript::Instance();
    if (ads == nullptr) return;
    const platform::Ref<PopupUnlockToppings> self = platform::RefTo(*this);
    // The unlock waits for the reward handler; the click itself changes nothing. The placement
    // name is picked now, from the item on show.
    ads->ShowVideoReward(
        [self] {
            if (PopupUnlockToppings* p = self.get()) p->OnReward();
        },
        isTopping ? "UnlockTopping" : "UnlockBG");
}

void PopupUnlockToppings::OnReward() {
    DataManager* data = DataManager::Instance();
    const GameplayPanel* panel = UIManager::Gameplay();
    // Reads isTopping and id when the reward arrives, not when the video was requested. Topping
    // ids index their list directly: topping 3 is entry 3, while background 3 is entry 2.
    if (isTopping) {
        if (data != nullptr) data->UnLockToppings(id);
        if (panel != nullptr) HideLock(panel->listButtonToppings, id);
    } else {
        if (data != nullptr) data->UnLockBG(id);
        // Background ids start at 1, the list at 0.
        if (panel != nullptr) HideLock(panel->listButtonBGs, id - 1);
    }
    ClosePopup();
}
