#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/host/Quaternion.h"
#include "platform/host/Ref.h"
#include "platform/host/Transform.h"
#include "platform/host/Vector3.h"

namespace engine {

// The engine's transform: a scene object's local values, the cache of its world values and its
// place in the hierarchy. World values are computed from the chain of parents when first read
// after a change, and kept until the next change to this transform or to one above it marks them
// stale. Every platform::Transform in a scene is one of these: the engine makes them all.
class SceneTransform final : public platform::Transform {
public:
    explicit SceneTransform(platform::SceneObject& owner) : owner_(&owner) {}
    // Children are owned by the scene, not by their parent; the scene frees a whole subtree at
    // once, so nothing is left pointing at this transform.
    ~SceneTransform() override;

    // The engine's transform behind one of its scene's transforms.
    static SceneTransform& Of(platform::Transform& t) { return static_cast<SceneTransform&>(t); }
    static const SceneTransform& Of(const platform::Transform& t) {
        return static_cast<const SceneTransform&>(t);
    }

    platform::SceneObject& gameObject() const override { return *owner_; }

    platform::Vector3 localPosition() const override { return localPosition_; }
    void SetLocalPosition(platform::Vector3 p) override {
        localPosition_ = p;
        MarkStale(kStalePosition, kStalePosition);
    }
    platform::Quaternion localRotation() const override { return localRotation_; }
    void SetLocalRotation(platform::Quaternion r) override {
        localRotation_ = r;
        MarkStale(kStaleRotation, kStalePosition | kStaleRotation);
    }
    platform::Vector3 localScale() const override { return localScale_; }
    void SetLocalScale(platform::Vector3 s) override {
        localScale_ = s;
        MarkStale(kStaleScale, kStalePosition | kStaleScale);
    }

    platform::Vector3 position() const override {
        if ((stale_ & kStalePosition) != 0) ComputePosition();
        return position_;
    }
    void SetPosition(platform::Vector3 world) override;
    platform::Quaternion rotation() const override {
        if ((stale_ & kStaleRotation) != 0) ComputeRotation();
        return rotation_;
    }
    void SetRotation(platform::Quaternion world) override;
    platform::Vector3 lossyScale() const override {
        if ((stale_ & kStaleScale) != 0) ComputeScale();
        return lossyScale_;
    }

    platform::Vector3 TransformPoint(platform::Vector3 local) const override;
    platform::Vector3 InverseTransformPoint(platform::Vector3 world) const override;

    platform::Transform* parent() const override { return parent_; }
    void SetParent(platform::Transform* newParent, bool worldPositionStays) override;
    std::size_t childCount() const override { return children_.size(); }
    platform::Transform& GetChild(std::size_t index) const override { return *children_[index]; }
    bool IsChildOf(const platform::Transform& ancestor) const override;

    platform::Ref<platform::Transform> ref() const override;

    // The children in order, for the engine's walks of a subtree.
    const std::vector<SceneTransform*>& children() const { return children_; }
    // Leaves the parent's list of children: the object is being destroyed.
    void DetachFromParent();

private:
    // Which world values must be computed again before they are read. Invariant: a value stale
    // here is stale in every descendant too, so marking can stop at a node that already is.
    static constexpr std::uint8_t kStalePosition = 1;
    static constexpr std::uint8_t kStaleRotation = 2;
    static constexpr std::uint8_t kStaleScale = 4;
    static constexpr std::uint8_t kStaleAll = kStalePosition | kStaleRotation | kStaleScale;

    // Marks `own` stale here and `below` in the subtree under this transform.
    void MarkStale(std::uint8_t own, std::uint8_t below);
    void MarkSubtreeStale(std::uint8_t values);
    void ComputePosition() const;
    void ComputeRotation() const;
    void ComputeScale() const;

    platform::SceneObject* owner_;  // a transform lives exactly as long as its owner
    SceneTransform* parent_ = nullptr;
    std::vector<SceneTransform*> children_;  // kept in step by SetParent and destruction
    platform::Vector3 localPosition_{};
    platform::Quaternion localRotation_{};
    platform::Vector3 localScale_ = platform::Vector3::one();
    // The world values as last computed; mutable as a cache of what the const reads return.
    mutable std::uint8_t stale_ = kStaleAll;
    mutable platform::Vector3 position_{};
    mutable platform::Quaternion rotation_{};
    mutable platform::Vector3 lossyScale_ = platform::Vector3::one();
};

}  // namespace engine
