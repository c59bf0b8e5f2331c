#include "screens/ButtonBGInGameplay.h"

#include "ads/IronSourceDemoScript.h"
#include "foundation/DataManager.h"
#include "screens/GameplayPanel.h"
#include "screens/PopupUnlockToppings.h"
#include "screens/UIManager.h"

void ButtonBGInGameplay::Awake() {
    platform::UiButton* own = gameObject().GetComponent<platform::UiButton>();
    button = platform::RefOrNone(own);
    // The button sits on this object, so the two go together.
    if (own != nullptr) own->onClick.Add([this] { OnClickButton(); });
}

void ButtonBGInGameplay::Start() {
    // The list loads the background after making the button, so the thumbnail waits for it.
    if (platform::UiImage* demo = spriteDemo.get()) demo->sprite = sprite;
}

void ButtonBGInGameplay::OnClickButton() {
    const DataManager* data = DataManager::Instance();
    UIManager* ui = UIManager::Instance();
    if (data == nullptr || !data->GetStateUnLockBG(id)) {
        if (GameplayPanel* panel = UIManager::Gameplay())
            if (PopupUnlockToppings* popup = panel->popupUnlockToppings.get()) popup->SetIDBG(id);
        return;
    }
    if (platform::UiImage* lock = iconLock.get()) lock->enabled = false;
    if (ui != nullptr) ui->ChangeBGGameplay(sprite);
    if (IronSourceDemoScript* ads = IronSourceDemoScript::Instance()) ads->ShowInter("ButtonChangeBG");
}
