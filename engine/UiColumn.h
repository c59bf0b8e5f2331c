#pragma once

#include "platform/host/Component.h"

namespace engine {

// Lays its children out in a column going down from its own position, each centred in a slot
// `spacing` canvas pixels tall, as a list's content does; children added later join the column.
// The content's rectangle takes the column's height.
class UiColumn final : public platform::Component {
public:
    float spacing = 160.0f;

protected:
    void Update() override;
};

}  // namespace engine
