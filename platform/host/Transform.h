#pragma once

#include <cstddef>

#include "platform/host/Quaternion.h"
#include "platform/host/Ref.h"
#include "platform/host/Vector3.h"

namespace platform {

class SceneObject;

// Position, rotation and scale of a scene object relative to its parent, and the hierarchy.
// Every scene object has exactly one, made with it by the engine; it lives as long as its
// object, so a Ref to it reads as none once the object is destroyed.
class Transform {
public:
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    virtual ~Transform() = default;

    virtual SceneObject& gameObject() const = 0;

    virtual Vector3 localPosition() const = 0;
    virtual void SetLocalPosition(Vector3 p) = 0;
    virtual Quaternion localRotation() const = 0;
    virtual void SetLocalRotation(Quaternion r) = 0;
    virtual Vector3 localScale() const = 0;
    virtual void SetLocalScale(Vector3 s) = 0;

    virtual Vector3 position() const = 0;
    virtual void SetPosition(Vector3 world) = 0;
    virtual Quaternion rotation() const = 0;
    virtual void SetRotation(Quaternion world) = 0;
    // World scale as the product of the chain's local scales (exact without rotated non-uniform
    // parents, which the game does not use).
    virtual Vector3 lossyScale() const = 0;
    // The object's up direction in world space.
    Vector3 up() const { return rotation() * Vector3::up(); }

    virtual Vector3 TransformPoint(Vector3 local) const = 0;
    virtual Vector3 InverseTransformPoint(Vector3 world) const = 0;

    virtual Transform* parent() const = 0;
    // Re-parents under `newParent` (none makes it a root). With worldPositionStays the world
    // position, rotation and scale are kept; otherwise the local values are kept. Activation of
    // the subtree follows the new parent. A parent below this transform is refused.
    virtual void SetParent(Transform* newParent, bool worldPositionStays = true) = 0;
    virtual std::size_t childCount() const = 0;
    virtual Transform& GetChild(std::size_t index) const = 0;
    virtual bool IsChildOf(const Transform& ancestor) const = 0;

    virtual Ref<Transform> ref() const = 0;

protected:
    Transform() = default;
};

}  // namespace platform
