#pragma once

#include "platform/Ui.h"
#include "platform/host/Ref.h"
#include "platform/host/Vector2.h"

namespace engine {

// The engine's event system. The element on top under the finger takes it; a press and a
// release there click the button it belongs to (its own or its nearest parent's), unless the
// button is in a list and the finger was dragged in between (that scrolled the list).
class UiEventSystemImpl final : public platform::UiEventSystem {
public:
    // A finger moved this many screen pixels from where it went down on a list is scrolling it.
    static constexpr float kDragThreshold = 24.0f;

protected:
    void Update() override;

private:
    platform::Ref<platform::UiButton> pressed_;
    platform::Vector2 pressedAt_{};
};

}  // namespace engine
