/*
 * Shows and hides the hint objects for each step through Show, which skips an empty reference.
 * Step 2 takes the topping button away; step 3 and UnShowStep bring it back, and UnShowStep leaves
 * the hand as it is.
 */
#include "scene/HintScreens.h"

void HintScreens::Show(const platform::Ref<platform::SceneObject>& object, bool active) {
    if (platform::SceneObject* o = object.get()) o->SetActive(active);
}

void HintScreens::ShowStep2() {
    Show(textStep2, true);
    Show(buttonSelectTopping, false);
    Show(hand, true);
}

void HintScreens::ShowStep3() {
    Show(panelCanHide, true);
    Show(textStep2, false);
    Show(textStep3, true);
    Show(buttonSelectTopping, true);
    Show(hand, true);
}

void HintScreens::UnShowStep() {
    Show(buttonSelectTopping, true);
    Show(textStep2, false);
    Show(textStep3, false);
}
