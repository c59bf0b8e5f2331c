#pragma once

#include "platform/host/Vector2.h"
#include "platform/host/Vector3.h"

namespace platform {

// Device input as the game sees it during one frame. The accelerometer is in units of 1 g with
// x toward the screen's right edge, y toward its top edge and z out of the screen; the pointer
// is the primary touch or mouse button, in screen pixels from the bottom-left corner.
class Input {
public:
    virtual ~Input() = default;

    // Called by the engine once at the start of each frame: takes the readings of that frame.
    virtual void Poll() = 0;

    virtual Vector3 acceleration() const = 0;
    virtual bool GetMouseButtonDown(int button) const = 0;  // went down this frame
    virtual bool GetMouseButton(int button) const = 0;      // held this frame
    virtual bool GetMouseButtonUp(int button) const = 0;    // went up this frame
    virtual Vector2 mousePosition() const = 0;
};

}  // namespace platform
