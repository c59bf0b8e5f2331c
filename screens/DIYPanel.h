#pragma once

#include <vector>

#include "platform/EngineHost.h"
#include "platform/Ui.h"

class WaterDIY;

// The DIY slot screen: the saved custom drinks and an Add button. No screen opens it today.
class DIYPanel final : public platform::Component {
public:
    platform::Ref<platform::UiButton> buttonBackToMain;
    std::vector<platform::Ref<WaterDIY>> waterDIYs;
    platform::Ref<platform::UiButton> buttonAddWaterDIY;

    int GetCurrentID() const;

protected:
    void Awake() override;
    void Start() override;
};
