/*
 * Enters the box into the scene's physics on enable and withdraws it on disable.
 */
#include "engine/BoxCollider2DImpl.h"

#include "platform/host/Scene.h"

namespace engine {

void BoxCollider2DImpl::OnEnable() {
    scene().physics().Add(*this);
}

void BoxCollider2DImpl::OnDisable() {
    scene().physics().Remove(*this);
}

}  // namespace engine
