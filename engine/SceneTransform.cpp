#include "engine/SceneTransform.h"

#include <algorithm>
#include <iterator>

#include "engine/Lifecycle.h"
#include "engine/SceneImpl.h"
#include "engine/SceneObjectImpl.h"

namespace engine {

using platform::Quaternion;
using platform::Vector3;

SceneTransform::~SceneTransform() {
    for (SceneTransform* child : children_) {
        child->parent_ = nullptr;
        child->MarkStale(kStaleAll, kStaleAll);
    }
    DetachFromParent();
}

Vector3 SceneTransform::TransformPoint(Vector3 local) const {
    Vector3 p = local;
    // Each level applies its own scale, rotation and translation, innermost first.
    for (const SceneTransform* t = this; t != nullptr; t = t->parent_)
        p = t->localPosition_ + t->localRotation_ * p.Scaled(t->localScale_);
    return p;
}

Vector3 SceneTransform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = parent_ != nullptr ? parent_->InverseTransformPoint(world) : world;
    return (localRotation_.Inverse() * (p - localPosition_)).Divided(localScale_);
}

// The world values are computed exactly as they were before there was a cache: the whole chain,
// innermost first, so that they come out the same to the last bit. The parent's own value is
// brought up to date first only to keep the invariant of stale_.

void SceneTransform::ComputePosition() const {
    if (parent_ != nullptr) {
        parent_->position();
        position_ = parent_->TransformPoint(localPosition_);
    } else {
        position_ = localPosition_;
    }
    stale_ &= static_cast<std::uint8_t>(~kStalePosition);
}

void SceneTransform::SetPosition(Vector3 world) {
    localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(world) : world;
    MarkStale(kStalePosition, kStalePosition);
}

void SceneTransform::ComputeRotation() const {
    Quaternion r = localRotation_;
    if (parent_ != nullptr) parent_->rotation();
    for (const SceneTransform* t = parent_; t != nullptr; t = t->parent_) r = t->localRotation_ * r;
    rotation_ = r;
    stale_ &= static_cast<std::uint8_t>(~kStaleRotation);
}

void SceneTransform::SetRotation(Quaternion world) {
    localRotation_ = parent_ != nullptr ? (parent_->rotation().Inverse() * world).Normalized() : world;
    MarkStale(kStaleRotation, kStalePosition | kStaleRotation);
}

void SceneTransform::ComputeScale() const {
    Vector3 s = localScale_;
    if (parent_ != nullptr) parent_->lossyScale();
    for (const SceneTransform* t = parent_; t != nullptr; t = t->parent_) s = s.Scaled(t->localScale_);
    lossyScale_ = s;
    stale_ &= static_cast<std::uint8_t>(~kStaleScale);
}

void SceneTransform::MarkStale(std::uint8_t own, std::uint8_t below) {
    // `own` is always part of `below`: if all of `below` is stale here, the subtree is too.
    if ((stale_ & below) == below) return;
    stale_ |= own;
    for (SceneTransform* child : children_) child->MarkSubtreeStale(below);
}

void SceneTransform::MarkSubtreeStale(std::uint8_t values) {
    if ((stale_ & values) == values) return;
    stale_ |= values;
    for (SceneTransform* child : children_) child->MarkSubtreeStale(values);
}

bool SceneTransform::IsChildOf(const platform::Transform& ancestor) const {
    for (const SceneTransform* t = this; t != nullptr; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void SceneTransform::SetParent(platform::Transform* target, bool worldPositionStays) {
    SceneTransform* newParent = target != nullptr ? &Of(*target) : nullptr;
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
        ++Lifecycle::ImplOf(*owner_).newRoots;

    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        localScale_ = parent_ != nullptr ? worldScale.Divided(parent_->lossyScale()) : worldScale;
        MarkStale(kStaleScale, kStalePosition | kStaleScale);
    }
    Lifecycle::Refresh(SceneObjectImpl::Of(*owner_));
}

void SceneTransform::DetachFromParent() {
    if (parent_ == nullptr) return;
    // From the back: a teardown releases the newest objects first.
    std::vector<SceneTransform*>& siblings = parent_->children_;
    const auto it = std::find(siblings.rbegin(), siblings.rend(), this);
    if (it != siblings.rend()) siblings.erase(std::next(it).base());
    parent_ = nullptr;
    MarkStale(kStaleAll, kStaleAll);
}

platform::Ref<platform::Transform> SceneTransform::ref() const {
    return platform::Ref<platform::Transform>(*owner_, const_cast<SceneTransform*>(this));
}

}  // namespace engine
