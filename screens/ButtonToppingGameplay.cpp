#include "screens/ButtonToppingGameplay.h"

#include "ads/IronSourceDemoScript.h"
#include "foundation/DataManager.h"
#include "gameplay/GameplayManager.h"
#include "screens/GameplayPanel.h"
#include "screens/PopupUnlockToppings.h"
#include "screens/UIManager.h"

void ButtonToppingGameplay::Awake() {
    platform::UiButton* own = gameObject().GetComponent<platform::UiButton>();
    button = platform::RefOrNone(own);
    // The button sits on this object, so the two go together.
    if (own != nullptr) own->onClick.Add([this] { OnClickButton(); });
}

void ButtonToppingGameplay::OnClickButton() {
    const DataManager* data = DataManager::Instance();
    GameplayPanel* panel = UIManager::Gameplay();
    if (data == nullptr || !data->GetStateUnLockTopping(id)) {
        if (panel != nullptr)
            if (PopupUnlockToppings* popup = panel->popupUnlockToppings.get()) popup->SetIdTopping(id);
        return;
    }
    if (platform::UiImage* lock = iconLock.get()) lock->enabled = false;
    if (GameplayManager* gameplay = GameplayManager::Instance()) gameplay->InputTopping(toppingPrefab, id);
    // The DIY hint points at the list until the first topping goes in.
    if (panel != nullptr) panel->HideHand();
    if (IronSourceDemoScript* ads = IronSourceDemoScript::Instance()) ads->ShowInter("ButtonChangeTopping");
}
