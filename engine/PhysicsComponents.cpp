// Registration of the physics components with the scene's world while they are enabled, so the
// world never steps a body whose object is hidden or gone.
#include "platform/Physics2D.h"
#include "platform/WaterBody.h"
#include "platform/host/Scene.h"

namespace platform {

void Rigidbody2D::OnEnable() {
    scene().physics().Add(*this);
}
void Rigidbody2D::OnDisable() {
    scene().physics().Remove(*this);
}

void BoxCollider2D::OnEnable() {
    scene().physics().Add(*this);
}
void BoxCollider2D::OnDisable() {
    scene().physics().Remove(*this);
}

void WaterBody2D::OnEnable() {
    scene().physics().Add(*this);
}
void WaterBody2D::OnDisable() {
    scene().physics().Remove(*this);
}

}  // namespace platform
