#pragma once

#include <string_view>
#include <vector>

#include "platform/EngineHost.h"
#include "platform/Ui.h"

class WaterDIY;

// The DIY slot screen: the saved custom drinks and an Add button. No screen opens it today.
class DIYPanel final : public platform::Component {
public:
    static constexpr std::string_view KEY_NUMBER_DIY_CURRENT = "KEY_NUMBER_DIY_CURRENT";

    platform::Ref<platform::UiButton> buttonBackToMain;
    std::vector<platform::Ref<WaterDIY>> waterDIYs;
    platform::Ref<platform::UiButton> buttonAddWaterDIY;

    int GetCurrentID() const;

protected:
    void Awake() override;
    void Start() override;
};
