#pragma once

#include <cstddef>
#include <cstdint>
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
// World values are computed from the chain of parents when first read after a change, and kept
// until the next change to this transform or to one above it marks them stale.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& gameObject() const { return *owner_; }

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        MarkStale(kStalePosition, kStalePosition);
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion r) {
        localRotation_ = r;
        MarkStale(kStaleRotation, kStalePosition | kStaleRotation);
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        MarkStale(kStaleScale, kStalePosition | kStaleScale);
    }

    Vector3 position() const {
        if ((stale_ & kStalePosition) != 0) ComputePosition();
        return position_;
    }
    void SetPosition(Vector3 world);
    Quaternion rotation() const {
        if ((stale_ & kStaleRotation) != 0) ComputeRotation();
        return rotation_;
    }
    void SetRotation(Quaternion world);
    // World scale as the product of the chain's local scales (exact without rotated non-uniform
    // parents, which the game does not use).
    Vector3 lossyScale() const {
        if ((stale_ & kStaleScale) != 0) ComputeScale();
        return lossyScale_;
    }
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

    // Which world values must be computed again before they are read. Invariant: a value stale
    // here is stale in every descendant too, so marking can stop at a node that already is.
    static constexpr std::uint8_t kStalePosition = 1;
    static constexpr std::uint8_t kStaleRotation = 2;
    static constexpr std::uint8_t kStaleScale = 4;
    static constexpr std::uint8_t kStaleAll = kStalePosition | kStaleRotation | kStaleScale;

    void DetachFromParent();
    // Marks `own` stale here and `below` in the subtree under this transform.
    void MarkStale(std::uint8_t own, std::uint8_t below);
    void MarkSubtreeStale(std::uint8_t values);
    void ComputePosition() const;
    void ComputeRotation() const;
    void ComputeScale() const;

    SceneObject* owner_;  // a transform is a member of its owner
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;  // kept in step by SetParent and destruction
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_ = Vector3::one();
    // The world values as last computed; mutable as a cache of what the const reads return.
    mutable std::uint8_t stale_ = kStaleAll;
    mutable Vector3 position_{};
    mutable Quaternion rotation_{};
    mutable Vector3 lossyScale_ = Vector3::one();
};

}  // namespace platform
