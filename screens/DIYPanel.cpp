/*
 * Wires two buttons that each open another screen and hide this one, and numbers the drink slots.
 */
#include "screens/DIYPanel.h"

#include <cstddef>

#include "foundation/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "screens/UIManager.h"
#include "screens/WaterDIY.h"

void DIYPanel::Awake() {
    // The handlers hold this reference instead of `this`, so a click after the panel is gone does
    // nothing.
    const platform::Ref<DIYPanel> self = platform::RefTo(*this);
    if (platform::UiButton* b = buttonBackToMain.get())
        b->onClick.Add([self] {
            DIYPanel* p = self.get();
            if (p == nullptr) return;
            if (UIManager* ui = UIManager::Instance()) ui->ActiveMainPanel();
            p->gameObject().SetActive(false);
        });
    if (platform::UiButton* b = buttonAddWaterDIY.get())
        b->onClick.Add([self] {
            DIYPanel* p = self.get();
            if (p == nullptr) return;
            if (UIManager* ui = UIManager::Instance()) ui->ActiveListWaterPanel(true);
            p->gameObject().SetActive(false);
        });
}

void DIYPanel::Start() {
    // An empty entry still uses up its index: with the second of three missing, the others get 0
    // and 2.
    for (std::size_t i = 0; i < waterDIYs.size(); ++i)
        if (WaterDIY* slot = waterDIYs[i].get()) slot->id = static_cast<int>(i);
}

int DIYPanel::GetCurrentID() const {
    return scene().preferences().GetInt(keys::KEY_NUMBER_DIY_CURRENT, 0);
}
