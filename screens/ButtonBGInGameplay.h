#pragma once

#include "platform/EngineHost.h"
#include "platform/Resources.h"
#include "platform/Ui.h"

// One button of the background list: changes the background when it is unlocked, opens the
// unlock popup when it is not.
class ButtonBGInGameplay final : public platform::Component {
public:
    int id = 1;
    platform::Ref<platform::UiButton> button;
    platform::SpriteRef sprite;
    platform::Ref<platform::UiImage> spriteDemo;
    platform::Ref<platform::UiImage> iconLock;

    void OnClickButton();

protected:
    void Awake() override;
    void Start() override;
};
