#pragma once

#include <vector>

#include "platform/EngineHost.h"
#include "platform/Resources.h"
#include "platform/Ui.h"

class WaterInListWater;

// The DIY liquid list: one liquid carries the check mark; OK starts a DIY game with it.
class ListWaterPanel final : public platform::Component {
public:
    platform::Ref<platform::UiButton> buttonBackToMain;
    platform::Ref<platform::UiButton> buttonOk;
    std::vector<platform::Ref<WaterInListWater>> waterInListWaters;
    int indexChose = 0;
    platform::SpriteRef spriteBG5;

    void SetChose(int _index);
    void OnClickButtonBackToMain();
    void OnClickButtonOk();

protected:
    void Awake() override;
    void Start() override;
};
