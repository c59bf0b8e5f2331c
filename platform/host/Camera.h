#pragma once

#include "platform/host/Component.h"

namespace platform {

// An orthographic camera looking down the view axis. The main camera is the first active camera
// whose object is tagged "MainCamera".
class Camera final : public Component {
public:
    float orthographicSize = 5.0f;  // half the visible height in world units
};

}  // namespace platform
