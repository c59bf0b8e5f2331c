#include "backends/box2d/Box2DPhysics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/host/SceneObject.h"
#include "platform/host/Transform.h"

namespace box2d {

using platform::Quaternion;
using platform::Vector2;
using platform::Vector3;

namespace {

constexpr float kDegreesPerRadian = 180.0f / std::numbers::pi_v<float>;

b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}

Vector2 FromB2(b2Vec2 v) {
    return {v.x, v.y};
}

// Every rotation in the game is about the view axis.
float AngleOf(Quaternion q) {
    return 2.0f * std::atan2(q.z, q.w);
}

b2BodyType ToB2(platform::BodyType type) {
    switch (type) {
        case platform::BodyType::Kinematic:
            return b2_kinematicBody;
        case platform::BodyType::Static:
            return b2_staticBody;
        case platform::BodyType::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

// The difference of two angles in radians, the short way round.
float AngleBetween(float from, float to) {
    return std::remainder(to - from, 2.0f * std::numbers::pi_v<float>);
}

// A shape too small or not a number touches nothing; Box2D would fail on it.
bool Usable(float length) {
    return std::isfinite(length) && length > b2_linearSlop;
}

float NonNegative(float value) {
    return std::isfinite(value) ? std::max(value, 0.0f) : 0.0f;
}

}  // namespace

Box2DPhysics::Box2DPhysics() : world_(std::make_unique<b2World>(ToB2(gravity_))) {}

Box2DPhysics::~Box2DPhysics() = default;

void Box2DPhysics::SetGravity(Vector2 g) {
    gravity_ = g;
    world_->SetGravity(ToB2(g));
    // Resting bodies sleep, and a sleeping body would not feel the new gravity.
    for (Body& body : bodies_) body.body->SetAwake(true);
    if (observer_) observer_(g);
}

void Box2DPhysics::Add(platform::Rigidbody2D& component) {
    const platform::Transform& t = component.transform();
    b2BodyDef def;
    def.type = ToB2(component.bodyType);
    def.position = ToB2(t.position().xy());
    def.angle = AngleOf(t.rotation());
    def.linearVelocity = ToB2(component.velocity);
    def.angularVelocity = component.angularVelocity / kDegreesPerRadian;
    def.linearDamping = component.linearDrag;
    def.angularDamping = component.angularDrag;
    def.gravityScale = component.gravityScale;
    // Toppings are small and fast when they drop; without continuous collision between bodies
    // they pass through each other.
    def.bullet = component.bodyType == platform::BodyType::Dynamic;
    Body body;
    body.component = &component;
    body.body = world_->CreateBody(&def);
    body.localPosition = t.localPosition();
    body.localRotation = t.localRotation();
    body.velocity = component.velocity;
    body.angularVelocity = component.angularVelocity;
    bodies_.push_back(body);
    ApplyMass(bodies_.back());
    ReattachWhereOwnersChanged();
    if (bodyObserver_) bodyObserver_(component, true);
}

void Box2DPhysics::Remove(platform::Rigidbody2D& component) {
    const auto it = std::find_if(bodies_.begin(), bodies_.end(),
                                 [&](const Body& b) { return b.component == &component; });
    if (it == bodies_.end()) return;
    // Box2D destroys the body's fixtures with it; its colliders find another home below.
    for (Collider& collider : colliders_) {
        if (collider.owner != &component) continue;
        collider.fixture = nullptr;
        collider.owner = nullptr;
    }
    world_->DestroyBody(it->body);
    bodies_.erase(it);
    component.velocity = {};
    component.angularVelocity = 0.0f;
    ReattachWhereOwnersChanged();
    if (bodyObserver_) bodyObserver_(component, false);
}

void Box2DPhysics::Add(platform::Collider2D& component) {
    Collider collider;
    collider.component = &component;
    collider.box = dynamic_cast<const platform::BoxCollider2D*>(&component);
    if (collider.box == nullptr)
        collider.circle = dynamic_cast<const platform::CircleCollider2D*>(&component);
    colliders_.push_back(collider);
    Attach(colliders_.back());
}

void Box2DPhysics::Remove(platform::Collider2D& component) {
    const auto it = std::find_if(colliders_.begin(), colliders_.end(),
                                 [&](const Collider& c) { return c.component == &component; });
    if (it == colliders_.end()) return;
    Detach(*it);
    colliders_.erase(it);
}

void Box2DPhysics::Add(platform::WaterBody2D& water) {
    waters_.push_back(&water);
}

void Box2DPhysics::Remove(platform::WaterBody2D& water) {
    std::erase(waters_, &water);
}

Box2DPhysics::Body* Box2DPhysics::Find(const platform::Rigidbody2D& component) {
    for (Body& body : bodies_)
        if (body.component == &component) return &body;
    return nullptr;
}

Box2DPhysics::Body* Box2DPhysics::OwnerOf(const platform::Collider2D& collider) {
    for (const platform::Transform* t = &collider.transform(); t != nullptr; t = t->parent())
        for (Body& body : bodies_)
            if (&body.component->transform() == t) return &body;
    return nullptr;
}

Box2DPhysics::Shape Box2DPhysics::ShapeOf(const Collider& collider) {
    const platform::Collider2D& c = *collider.component;
    Shape shape;
    if (collider.box != nullptr) shape.size = collider.box->size;
    if (collider.circle != nullptr) shape.radius = collider.circle->radius;
    shape.offset = c.offset;
    shape.isTrigger = c.isTrigger;
    shape.density = c.density;
    shape.friction = c.friction;
    shape.bounciness = c.bounciness;
    return shape;
}

void Box2DPhysics::Attach(Collider& collider) {
    const platform::Collider2D& component = *collider.component;
    const platform::Transform& own = component.transform();
    collider.shape = ShapeOf(collider);

    Body* owner = OwnerOf(component);
    b2Body* target = nullptr;
    Vector2 centre = component.offset;
    float angle = 0.0f;
    if (owner != nullptr) {
        collider.owner = owner->component;
        target = owner->body;
        const platform::Transform& frame = owner->component->transform();
        if (&frame != &own) {
            // A collider on a child object is fixed to the parent's body where it stands now.
            const float frameAngle = AngleOf(frame.rotation());
            const Vector3 world = own.TransformPoint(Vector3(component.offset));
            const Vector3 relative =
                Quaternion::AboutViewAxis(-frameAngle * kDegreesPerRadian) * (world - frame.position());
            centre = relative.xy();
            angle = AngleOf(own.rotation()) - frameAngle;
        }
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToB2(own.position().xy());
        def.angle = AngleOf(own.rotation());
        collider.standing = world_->CreateBody(&def);
        target = collider.standing;
    }

    collider.fixture = MakeFixture(collider, *target, centre, angle);
    if (owner != nullptr) ApplyMass(*owner);
}

b2Fixture* Box2DPhysics::MakeFixture(const Collider& collider, b2Body& target, Vector2 centre, float angle) {
    const Shape& shape = collider.shape;
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(angle)) return nullptr;
    b2FixtureDef def;
    def.density = NonNegative(shape.density);
    def.friction = NonNegative(shape.friction);
    def.restitution = std::min(NonNegative(shape.bounciness), 1.0f);
    def.isSensor = shape.isTrigger;
    b2PolygonShape box;
    b2CircleShape circle;
    if (collider.box != nullptr) {
        if (!Usable(shape.size.x) || !Usable(shape.size.y)) return nullptr;
        box.SetAsBox(0.5f * shape.size.x, 0.5f * shape.size.y, ToB2(centre), angle);
        def.shape = &box;
    } else if (collider.circle != nullptr) {
        if (!Usable(shape.radius)) return nullptr;
        circle.m_p = ToB2(centre);
        circle.m_radius = shape.radius;
        def.shape = &circle;
    } else {
        return nullptr;
    }
    return target.CreateFixture(&def);
}

void Box2DPhysics::Detach(Collider& collider) {
    Body* owner = collider.owner != nullptr ? Find(*collider.owner) : nullptr;
    if (owner != nullptr && collider.fixture != nullptr) owner->body->DestroyFixture(collider.fixture);
    if (collider.standing != nullptr) world_->DestroyBody(collider.standing);
    collider.owner = nullptr;
    collider.standing = nullptr;
    collider.fixture = nullptr;
    if (owner != nullptr) ApplyMass(*owner);
}

void Box2DPhysics::ReattachWhereOwnersChanged() {
    for (Collider& collider : colliders_) {
        const Body* owner = OwnerOf(*collider.component);
        const platform::Rigidbody2D* wanted = owner != nullptr ? owner->component : nullptr;
        if (wanted == collider.owner && (wanted != nullptr || collider.standing != nullptr)) continue;
        Detach(collider);
        Attach(collider);
    }
}

// Box2D makes mass from the shapes' density and area. A body that is given its mass keeps it, and
// its shapes only say how it is spread.
void Box2DPhysics::ApplyMass(Body& body) {
    platform::Rigidbody2D& c = *body.component;
    body.useAutoMass = c.useAutoMass;
    body.body->ResetMassData();
    if (c.useAutoMass && body.body->GetType() == b2_dynamicBody) c.mass = body.body->GetMass();
    body.mass = c.mass;
    if (c.useAutoMass || body.body->GetType() != b2_dynamicBody) return;
    b2MassData data;
    body.body->GetMassData(&data);
    if (!(body.mass > 0.0f) || !std::isfinite(body.mass)) return;
    const float scale = data.mass > 0.0f ? body.mass / data.mass : 0.0f;
    data.mass = body.mass;
    data.I *= scale;
    body.body->SetMassData(&data);
}

void Box2DPhysics::Step(float seconds) {
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) return;
    const int steps = std::clamp(static_cast<int>(std::ceil(seconds / kMaxSubStep)), 1, kMaxSubSteps);
    const float subStep = seconds / static_cast<float>(steps);
    ReadComponents(seconds);
    for (int i = 0; i < steps; ++i) {
        ApplyLiquid();
        world_->Step(subStep, kVelocityIterations, kPositionIterations);
    }
    WriteComponents();
}

void Box2DPhysics::ReadComponents(float seconds) {
    for (Body& body : bodies_) ReadBody(body, seconds);
    for (Collider& collider : colliders_) ReadCollider(collider);
}

void Box2DPhysics::ReadBody(Body& body, float seconds) {
    platform::Rigidbody2D& c = *body.component;
    b2Body& b = *body.body;
    if (b.GetType() != ToB2(c.bodyType)) {
        b.SetType(ToB2(c.bodyType));
        b.SetBullet(c.bodyType == platform::BodyType::Dynamic);
        ApplyMass(body);
    }
    if (c.mass != body.mass || c.useAutoMass != body.useAutoMass) ApplyMass(body);
    b.SetGravityScale(c.gravityScale);
    b.SetLinearDamping(c.linearDrag);
    b.SetAngularDamping(c.angularDrag);

    const platform::Transform& t = c.transform();
    const b2Vec2 position = ToB2(t.position().xy());
    const float angle = AngleOf(t.rotation());
    switch (c.bodyType) {
        case platform::BodyType::Dynamic:
            // A pose the game set (a pooled topping placed at the drop point) moves the body; a
            // parent that turned does not, or the toppings would ride the cup through its walls.
            if (t.localPosition() != body.localPosition || t.localRotation() != body.localRotation)
                b.SetTransform(position, angle);
            if (c.velocity != body.velocity) b.SetLinearVelocity(ToB2(c.velocity));
            if (c.angularVelocity != body.angularVelocity)
                b.SetAngularVelocity(c.angularVelocity / kDegreesPerRadian);
            break;
        case platform::BodyType::Kinematic:
            // Moved by velocity, so that what it meets on the way is pushed rather than jumped.
            b.SetLinearVelocity(ToB2(FromB2(position - b.GetPosition()) * (1.0f / seconds)));
            b.SetAngularVelocity(AngleBetween(b.GetAngle(), angle) / seconds);
            break;
        case platform::BodyType::Static:
            if (position != b.GetPosition() || angle != b.GetAngle()) b.SetTransform(position, angle);
            break;
    }
}

void Box2DPhysics::ReadCollider(Collider& collider) {
    const platform::Collider2D& c = *collider.component;
    if (!(ShapeOf(collider) == collider.shape)) {
        Detach(collider);
        Attach(collider);
        return;
    }
    if (collider.standing == nullptr) return;
    const platform::Transform& t = c.transform();
    const b2Vec2 position = ToB2(t.position().xy());
    const float angle = AngleOf(t.rotation());
    if (position != collider.standing->GetPosition() || angle != collider.standing->GetAngle())
        collider.standing->SetTransform(position, angle);
}

// Until buoyancy follows the submerged area: a body whose centre is below a surface is pushed up
// in proportion to its depth (full at one unit), against gravity, and slowed. A drained drink
// holds nothing: at the end of a drink the gravity turns to tip the toppings out, and the liquid
// it left behind would hold them against it, floating in an upside-down cup.
void Box2DPhysics::ApplyLiquid() {
    for (Body& body : bodies_) {
        b2Body& b = *body.body;
        if (b.GetType() != b2_dynamicBody) continue;
        const b2Vec2 p = b.GetPosition();
        for (const platform::WaterBody2D* water : waters_) {
            const Vector3 surface = water->transform().position();
            if (p.x < surface.x || p.x > surface.x + water->width) continue;
            const float depth = surface.y - p.y;
            if (depth <= 0.0f || depth > water->height - water->emptyHeight) continue;
            const float mass = b.GetMass();
            const Vector2 lift =
                gravity_ * (-body.component->gravityScale * water->density * std::min(depth, 1.0f) * mass);
            const Vector2 slow = FromB2(b.GetLinearVelocity()) * (-water->damping * mass);
            b.ApplyForceToCenter(ToB2(lift + slow), true);
            break;
        }
    }
}

void Box2DPhysics::WriteComponents() {
    for (Body& body : bodies_) {
        platform::Rigidbody2D& c = *body.component;
        if (c.bodyType != platform::BodyType::Dynamic) continue;
        const b2Body& b = *body.body;
        platform::Transform& t = c.transform();
        const Vector2 p = FromB2(b.GetPosition());
        t.SetPosition({p.x, p.y, t.position().z});
        t.SetRotation(Quaternion::AboutViewAxis(b.GetAngle() * kDegreesPerRadian));
        body.localPosition = t.localPosition();
        body.localRotation = t.localRotation();
        c.velocity = FromB2(b.GetLinearVelocity());
        c.angularVelocity = b.GetAngularVelocity() * kDegreesPerRadian;
        body.velocity = c.velocity;
        body.angularVelocity = c.angularVelocity;
    }
}

}  // namespace box2d
