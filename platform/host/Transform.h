#pragma once

#include <cstddef>
#include <vector>

#include "platform/host/Quaternion.h"
#include "platform/host/Ref.h"
#include "platform/host/Vector3.h"

namespace engine {
class Lifecycle;
}

namespace platform {

class SceneObject;

// Position, rotation and scale of a scene object relative to its parent, and the hierarchy.
// World values are computed on demand from the chain of parents, so they are never stale.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& gameObject() const { return *owner_; }

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion r) { localRotation_ = r; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; }

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    // World scale as the product of the chain's local scales (exact without rotated non-uniform
    // parents, which the game does not use).
    Vector3 lossyScale() const;
    // The object's up direction in world space.
    Vector3 up() const { return rotation() * Vector3::up(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    Transform* parent() const { return parent_; }
    // Re-parents under `newParent` (none makes it a root). With worldPositionStays the world
    // position, rotation and scale are kept; otherwise the local values are kept. Activation of
    // the subtree follows the new parent.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    std::size_t childCount() const { return children_.size(); }
    Transform& GetChild(std::size_t index) const { return *children_[index]; }
    bool IsChildOf(const Transform& ancestor) const;

    Ref<Transform> ref() const;

private:
    friend class SceneObject;
    friend class engine::Lifecycle;
    void DetachFromParent();

    SceneObject* owner_;  // a transform is a member of its owner
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;  // kept in step by SetParent and destruction
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_ = Vector3::one();
};

}  // namespace platform
