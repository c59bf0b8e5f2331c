#include "platform/host/Transform.h"

#include <algorithm>

#include "engine/Lifecycle.h"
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

Vector3 Transform::position() const {
    return parent_ != nullptr ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
    Quaternion r = localRotation_;
    for (const Transform* t = parent_; t != nullptr; t = t->parent_) r = t->localRotation_ * r;
    return r;
}

void Transform::SetRotation(Quaternion world) {
    localRotation_ = parent_ != nullptr ? (parent_->rotation().Inverse() * world).Normalized() : world;
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* t = parent_; t != nullptr; t = t->parent_) s = s.Scaled(t->localScale_);
    return s;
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
    if (parent_ != nullptr) parent_->children_.push_back(this);

    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        localScale_ = parent_ != nullptr ? worldScale.Divided(parent_->lossyScale()) : worldScale;
    }
    engine::Lifecycle::Refresh(*owner_);
}

void Transform::DetachFromParent() {
    if (parent_ == nullptr) return;
    std::erase(parent_->children_, this);
    parent_ = nullptr;
}

Ref<Transform> Transform::ref() const {
    return Ref<Transform>(*owner_, const_cast<Transform*>(this));
}

}  // namespace platform
