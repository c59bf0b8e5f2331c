/*
 * Switches a slot between an empty and a filled look according to its record, each time it is
 * enabled. Awake has to run first, since it finds the button that both states then change.
 */
#include "screens/WaterDIY.h"

#include <string>

#include "platform/Resources.h"

void WaterDIY::Awake() {
    platform::UiButton* own = GetComponent<platform::UiButton>();
    button = platform::RefOrNone(own);
    if (own == nullptr) return;
    const platform::Ref<WaterDIY> self = platform::RefTo(*this);
    own->onClick.Add([self] {
        if (WaterDIY* slot = self.get()) slot->Onclick();
    });
}

void WaterDIY::OnEnable() {
    GetDataWater();
}

// A saved drink is not opened from its slot yet.
void WaterDIY::Onclick() {}

void WaterDIY::GetDataWater() {
    if (currentDataDIY.listTopping.empty())
        SetStateEmpty();
    else
        SetStateHaveData();
}

void WaterDIY::SetStateEmpty() {
    // The slot stays visible but takes no presses, and only its drink image is hidden.
    if (platform::UiButton* b = button.get()) b->interactable = false;
    if (platform::UiImage* image = imageWater.get()) image->enabled = false;
}

void WaterDIY::SetStateHaveData() {
    if (platform::UiButton* b = button.get()) b->interactable = true;
    platform::UiImage* image = imageWater.get();
    if (image == nullptr) return;
    image->enabled = true;
    image->sprite =
        scene().resources().LoadSprite("Drink/Drink " + std::to_string(currentDataDIY.indexWater) + "/UI");
    // Must follow the sprite change, because the size is taken from the sprite now assigned.
    image->SetNativeSize();
}
