#include "platform/host/Transform.h"

#include <algorithm>
#include <iterator>

#include "engine/Lifecycle.h"
#include "engine/SceneImpl.h"
#include "platform/host/SceneObject.h"

namespace platform {

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = local;
    // Each level applies its own scale, rotation and translation, innermost first.
    for (const Transform* t = this; t != nullptr; t = t->parent_)
        p = t->localPosition_ + t->localRotation_ * p.Scaled(t->localScale_);
    return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = parent_ != nullptr ? parent_->InverseTransformPoint(world) : world;
    return (localRotation_.Inverse() * (p - localPosition_)).Divided(localScale_);
}

// The world values are computed exactly as they were before there was a cache: the whole chain,
// innermost first, so that they come out the same to the last bit. The parent's own value is
// brought up to date first only to keep the invariant of stale_.

void Transform::ComputePosition() const {
    if (parent_ != nullptr) {
        parent_->position();
        position_ = parent_->TransformPoint(localPosition_);
    } else {
        position_ = localPosition_;
    }
    stale_ &= static_cast<std::uint8_t>(~kStalePosition);
}

void Transform::SetPosition(Vector3 world) {
    localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(world) : world;
    MarkStale(kStalePosition, kStalePosition);
}

void Transform::ComputeRotation() const {
    Quaternion r = localRotation_;
    if (parent_ != nullptr) parent_->rotation();
    for (const Transform* t = parent_; t != nullptr; t = t->parent_) r = t->localRotation_ * r;
    rotation_ = r;
    stale_ &= static_cast<std::uint8_t>(~kStaleRotation);
}

void Transform::SetRotation(Quaternion world) {
    localRotation_ = parent_ != nullptr ? (parent_->rotation().Inverse() * world).Normalized() : world;
    MarkStale(kStaleRotation, kStalePosition | kStaleRotation);
}

void Transform::ComputeScale() const {
    Vector3 s = localScale_;
    if (parent_ != nullptr) parent_->lossyScale();
    for (const Transform* t = parent_; t != nullptr; t = t->parent_) s = s.Scaled(t->localScale_);
    lossyScale_ = s;
    stale_ &= static_cast<std::uint8_t>(~kStaleScale);
}

void Transform::MarkStale(std::uint8_t own, std::uint8_t below) {
    // `own` is always part of `below`: if all of `below` is stale here, the subtree is too.
    if ((stale_ & below) == below) return;
    stale_ |= own;
    for (Transform* child : children_) child->MarkSubtreeStale(below);
}

void Transform::MarkSubtreeStale(std::uint8_t values) {
    if ((stale_ & values) == values) return;
    stale_ |= values;
    for (Transform* child : children_) child->MarkSubtreeStale(values);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // A transform cannot hang below itself; the request is refused, as a cycle would hang the
    // world-position walk.
    if (newParent != nullptr && newParent->IsChildOf(*this)) return;
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();

    DetachFromParent();
    parent_ = newParent;
    MarkStale(kStaleAll, kStaleAll);
    if (parent_ != nullptr)
        parent_->children_.push_back(this);
    else
        ++engine::Lifecycle::ImplOf(*owner_).newRoots;

    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        localScale_ = parent_ != nullptr ? worldScale.Divided(parent_->lossyScale()) : worldScale;
        MarkStale(kStaleScale, kStalePosition | kStaleScale);
    }
    engine::Lifecycle::Refresh(*owner_);
}

void Transform::DetachFromParent() {
    if (parent_ == nullptr) return;
    // From the back: a teardown releases the newest objects first.
    std::vector<Transform*>& siblings = parent_->children_;
    const auto it = std::find(siblings.rbegin(), siblings.rend(), this);
    if (it != siblings.rend()) siblings.erase(std::next(it).base());
    parent_ = nullptr;
    MarkStale(kStaleAll, kStaleAll);
}

Ref<Transform> Transform::ref() const {
    return Ref<Transform>(*owner_, const_cast<Transform*>(this));
}

}  // namespace platform
