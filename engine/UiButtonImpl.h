#pragma once

#include "platform/Ui.h"

namespace engine {

// The engine's button: a tap reaches the handlers only while the button can be pressed.
class UiButtonImpl final : public platform::UiButton {
public:
    bool Click() override;
};

}  // namespace engine
