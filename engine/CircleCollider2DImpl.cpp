/*
 * Enters the circle into the scene's physics on enable and withdraws it on disable.
 */
#include "engine/CircleCollider2DImpl.h"

#include "platform/host/Scene.h"

namespace engine {

void CircleCollider2DImpl::OnEnable() {
    scene().physics().Add(*this);
}

void CircleCollider2DImpl::OnDisable() {
    scene().physics().Remove(*this);
}

}  // namespace engine
