#pragma once

#include <functional>

#include "platform/EngineHost.h"
#include "platform/Ui.h"

// One liquid on the DIY liquid list; a tap hands its index to the list.
class WaterInListWater final : public platform::Component {
public:
    int id = 0;
    platform::Ref<platform::UiButton> button;
    platform::Ref<platform::UiImage> iconWater;
    std::function<void(int)> callBack;
    platform::Ref<platform::UiImage> iconV;

protected:
    void Awake() override;
};
