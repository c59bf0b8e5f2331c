#pragma once

#include "platform/EngineHost.h"
#include "platform/Ui.h"

// One button of the topping list: drops its topping into the cup when the topping is unlocked,
// opens the unlock popup when it is not.
class ButtonToppingGameplay final : public platform::Component {
public:
    int id = 0;
    platform::Ref<platform::UiButton> button;
    platform::TemplateRef toppingPrefab;
    platform::Ref<platform::UiImage> imageTopping;
    platform::Ref<platform::UiImage> iconLock;

    void OnClickButton();

protected:
    void Awake() override;
};
