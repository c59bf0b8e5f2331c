/*
 * Moves registered dynamic bodies by gravity, water and drag, one explicit step at a time. The
 * body and water lists hold borrowed pointers, so whatever is added must be removed before it is
 * destroyed. Each step asks which water a body sits in, then updates velocity, position and
 * rotation in that order.
 */
#include "backends/headless/HeadlessPhysics.h"

#include <algorithm>

#include "platform/host/Quaternion.h"
#include "platform/host/SceneObject.h"

namespace headless {

using platform::Vector2;
using platform::Vector3;

void HeadlessPhysics::SetGravity(Vector2 g) {
    gravity_ = g;
    if (observer_) observer_(g);
}

void HeadlessPhysics::Add(platform::Rigidbody2D& body) {
    bodies_.push_back(&body);
    if (bodyObserver_) bodyObserver_(body, true);
}

void HeadlessPhysics::Remove(platform::Rigidbody2D& body) {
    std::erase(bodies_, &body);
    if (bodyObserver_) bodyObserver_(body, false);
}

// A water body's position is the left end of its surface, and it reaches `width` right and
// `height` down. The first match in registration order wins; without one, `water` stays as the
// caller set it. Surface y 2 and body y 1.5 give 0.5; depths past 1 count as 1.
float HeadlessPhysics::Submersion(const platform::Rigidbody2D& body,
                                  const platform::WaterBody2D*& water) const {
    const Vector3 p = body.transform().position();
    for (const platform::WaterBody2D* w : waters_) {
        const Vector3 surface = w->transform().position();
        if (p.x < surface.x || p.x > surface.x + w->width) continue;
        const float depth = surface.y - p.y;
        if (depth <= 0.0f || depth > w->height) continue;
        water = w;
        return std::min(depth, 1.0f);
    }
    return 0.0f;
}

void HeadlessPhysics::Step(float seconds) {
    if (seconds <= 0.0f) return;
    for (platform::Rigidbody2D* body : bodies_) {
        if (body->bodyType != platform::BodyType::Dynamic) continue;
        Vector2 accel = gravity_ * body->gravityScale;
        const platform::WaterBody2D* water = nullptr;
        const float submerged = Submersion(*body, water);
        // Buoyancy ignores gravityScale: at scale 1, density 2 and submersion 0.5 it cancels
        // gravity exactly.
        if (water != nullptr) {
            // Buoyancy pushes against gravity in proportion to how deep the body sits.
            accel += gravity_ * (-water->density * submerged);
            body->velocity = body->velocity * std::max(0.0f, 1.0f - water->damping * seconds);
        }
        // The clamp stops a large drag or step from reversing the motion: drag 20 over 0.1 s gives
        // 0, not -1.
        body->velocity =
            (body->velocity + accel * seconds) * std::max(0.0f, 1.0f - body->linearDrag * seconds);
        platform::Transform& t = body->transform();
        t.SetPosition(t.position() + Vector3(body->velocity * seconds));
        if (body->angularVelocity != 0.0f)
            t.SetRotation(t.rotation() *
                          platform::Quaternion::AboutViewAxis(body->angularVelocity * seconds));
    }
}

}  // namespace headless
