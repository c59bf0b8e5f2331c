/*
 * Joins the scene's physics world on enable and leaves it on disable.
 */
#include "engine/Rigidbody2DImpl.h"

#include "platform/host/Scene.h"

namespace engine {

void Rigidbody2DImpl::OnEnable() {
    scene().physics().Add(*this);
}

void Rigidbody2DImpl::OnDisable() {
    scene().physics().Remove(*this);
}

}  // namespace engine
