#pragma once

#include "platform/host/Quaternion.h"
#include "platform/host/Transform.h"
#include "platform/host/Vector3.h"
#include "render/LocalFrame.h"

namespace render {

// An object's transform as the world sees it, composed from its parent's as a walk goes down the
// tree: each level costs its own three reads, where asking the scene for a world point walks up
// to the root each time, three times an object.
struct TreeFrame {
    platform::Vector3 origin;
    platform::Vector3 x{1.0f, 0.0f, 0.0f};
    platform::Vector3 y{0.0f, 1.0f, 0.0f};
    platform::Vector3 z{0.0f, 0.0f, 1.0f};

    // The frame of `t`, a child of the object whose frame this is: its own scale, turn and place,
    // as the scene applies them.
    TreeFrame Child(const platform::Transform& t) const {
        const platform::Vector3 s = t.localScale();
        const platform::Quaternion r = t.localRotation();
        return {Place(t.localPosition()), Turn(r * platform::Vector3{s.x, 0.0f, 0.0f}),
                Turn(r * platform::Vector3{0.0f, s.y, 0.0f}), Turn(r * platform::Vector3{0.0f, 0.0f, s.z})};
    }
    platform::Vector3 Turn(platform::Vector3 v) const { return x * v.x + y * v.y + z * v.z; }
    platform::Vector3 Place(platform::Vector3 p) const { return origin + Turn(p); }
    // The object's local plane as the view sees it.
    LocalFrame Plane() const { return {{origin.x, origin.y}, {x.x, x.y}, {y.x, y.y}}; }
};

}  // namespace render
