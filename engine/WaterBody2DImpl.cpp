/*
 * Joins the scene's physics world on enable and leaves it again on disable.
 */
#include "engine/WaterBody2DImpl.h"

#include "platform/Physics2D.h"
#include "platform/host/Scene.h"

namespace engine {

void WaterBody2DImpl::OnEnable() {
    scene().physics().Add(*this);
}

void WaterBody2DImpl::OnDisable() {
    scene().physics().Remove(*this);
}

}  // namespace engine
