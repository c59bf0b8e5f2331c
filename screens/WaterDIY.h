#pragma once

#include "foundation/DataDIY.h"
#include "platform/EngineHost.h"
#include "platform/Ui.h"

// One DIY slot: shows its saved drink, or an empty slot when the record has no toppings.
class WaterDIY final : public platform::Component {
public:
    platform::Ref<platform::UiImage> imageWater;
    int id = 0;
    platform::Ref<platform::UiButton> button;
    DataDIY currentDataDIY;

    void Onclick();
    void GetDataWater();
    void SetStateEmpty();
    void SetStateHaveData();

protected:
    void Awake() override;
    void OnEnable() override;
};
