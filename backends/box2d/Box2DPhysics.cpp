#include "backends/box2d/Box2DPhysics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/host/FloatMath.h"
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
    return 2.0f * platform::FloatMath::Atan2(q.z, q.w);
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

// Box2D wakes the bodies on either side of a contact that begins or ends, but not those resting on
// a body the game moved: they would hang in the air where it was.
void WakeTouching(b2Body& body) {
    for (b2ContactEdge* edge = body.GetContactList(); edge != nullptr; edge = edge->next)
        if (edge->contact->IsTouching()) edge->other->SetAwake(true);
}

// Moves a body the game placed, waking it and what rests on it.
void Place(b2Body& body, b2Vec2 position, float angle) {
    body.SetTransform(position, angle);
    body.SetAwake(true);
    WakeTouching(body);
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
    Body body;
    body.component = &component;
    body.body = world_->CreateBody(&def);
    body.localPosition = t.localPosition();
    body.localRotation = t.localRotation();
    body.velocity = component.velocity;
    body.angularVelocity = component.angularVelocity;
    bodies_.push_back(body);
    bodyIndex_.Insert(t, bodies_.size() - 1);
    ApplyMass(bodies_.back());

    // Only colliders on this object or below it, and not below a nearer body, can be this body's.
    CollectColliders(t, t);
    std::sort(scratch_.begin(), scratch_.end());
    for (const std::size_t slot : scratch_) {
        Collider& collider = colliders_[slot];
        if (NearestBody(collider.component->transform())->component != collider.owner) Reattach(collider);
    }
    scratch_.clear();
    if (bodyObserver_) bodyObserver_(component, true);
}

void Box2DPhysics::Remove(platform::Rigidbody2D& component) {
    const std::size_t slot = SlotOf(component);
    if (slot == bodies_.size()) return;
    // Box2D destroys the body's fixtures with it; its colliders find another home below. A walk of
    // the colliders rather than of the body's subtree: one moved to another parent this frame
    // still belongs to the body until the next step looks at it again.
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        Collider& collider = colliders_[i];
        if (collider.owner != &component) continue;
        collider.fixture = nullptr;
        collider.owner = nullptr;
        collider.frame = nullptr;
        scratch_.push_back(i);
    }
    world_->DestroyBody(bodies_[slot].body);
    bodyIndex_.Erase(component.transform(), slot);
    bodies_.erase(bodies_.begin() + static_cast<std::ptrdiff_t>(slot));
    component.velocity = {};
    component.angularVelocity = 0.0f;
    for (const std::size_t i : scratch_) Attach(colliders_[i]);
    scratch_.clear();
    if (bodyObserver_) bodyObserver_(component, false);
}

void Box2DPhysics::Add(platform::Collider2D& component) {
    Collider collider;
    collider.component = &component;
    collider.box = dynamic_cast<const platform::BoxCollider2D*>(&component);
    if (collider.box == nullptr)
        collider.circle = dynamic_cast<const platform::CircleCollider2D*>(&component);
    colliders_.push_back(collider);
    colliderIndex_.Insert(component.transform(), colliders_.size() - 1);
    Attach(colliders_.back());
}

void Box2DPhysics::Remove(platform::Collider2D& component) {
    const std::size_t slot = SlotOf(component);
    if (slot == colliders_.size()) return;
    Detach(colliders_[slot]);
    colliderIndex_.Erase(component.transform(), slot);
    colliders_.erase(colliders_.begin() + static_cast<std::ptrdiff_t>(slot));
}

void Box2DPhysics::Add(platform::WaterBody2D& water) {
    liquid_.Add(water);
}

void Box2DPhysics::Remove(platform::WaterBody2D& water) {
    liquid_.Remove(water);
}

std::size_t Box2DPhysics::SlotOf(const platform::Rigidbody2D& component) const {
    for (const TransformIndex::Entry& e : bodyIndex_.On(component.transform()))
        if (bodies_[e.index].component == &component) return e.index;
    return bodies_.size();
}

std::size_t Box2DPhysics::SlotOf(const platform::Collider2D& component) const {
    for (const TransformIndex::Entry& e : colliderIndex_.On(component.transform()))
        if (colliders_[e.index].component == &component) return e.index;
    return colliders_.size();
}

Box2DPhysics::Body* Box2DPhysics::Find(const platform::Rigidbody2D& component) {
    const std::size_t slot = SlotOf(component);
    return slot == bodies_.size() ? nullptr : &bodies_[slot];
}

// Of two bodies on one object, the first to join owns its colliders.
Box2DPhysics::Body* Box2DPhysics::NearestBody(const platform::Transform& from) {
    for (const platform::Transform* t = &from; t != nullptr; t = t->parent()) {
        const auto on = bodyIndex_.On(*t);
        if (!on.empty()) return &bodies_[on.front().index];
    }
    return nullptr;
}

// Gathers into scratch_ the colliders on `t` and below it, leaving out the subtrees of other bodies
// than the one on `top`.
void Box2DPhysics::CollectColliders(const platform::Transform& top, const platform::Transform& t) {
    if (&t != &top && bodyIndex_.Has(t)) return;
    for (const TransformIndex::Entry& e : colliderIndex_.On(t)) scratch_.push_back(e.index);
    for (std::size_t i = 0; i < t.childCount(); ++i) CollectColliders(top, t.GetChild(i));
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

// The offset is in the object's own frame, so it scales and mirrors with the object. A collider
// on a child object sits on its body where the local poses between the two put it; it is built
// from those local values rather than from world ones, so that a body turning does not move it
// by a rounding error and have it rebuilt every step.
Box2DPhysics::Placement Box2DPhysics::PlacementOf(const Collider& collider) {
    const platform::Collider2D& c = *collider.component;
    const platform::Transform& own = c.transform();
    Placement placement;
    placement.scale = own.lossyScale().xy();
    if (collider.frame == nullptr || collider.frame == &own) {
        placement.centre = {c.offset.x * placement.scale.x, c.offset.y * placement.scale.y};
        return placement;
    }
    Vector3 p(c.offset);
    for (const platform::Transform* t = &own; t != nullptr && t != collider.frame; t = t->parent()) {
        p = t->localPosition() + t->localRotation() * p.Scaled(t->localScale());
        placement.angle += AngleOf(t->localRotation());
    }
    placement.centre = p.Scaled(collider.frame->lossyScale()).xy();
    return placement;
}

void Box2DPhysics::Attach(Collider& collider) {
    const platform::Transform& own = collider.component->transform();
    collider.shape = ShapeOf(collider);

    Body* owner = NearestBody(own);
    b2Body* target = nullptr;
    if (owner != nullptr) {
        collider.owner = owner->component;
        collider.frame = &owner->component->transform();
        target = owner->body;
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToB2(own.position().xy());
        def.angle = AngleOf(own.rotation());
        collider.standing = world_->CreateBody(&def);
        target = collider.standing;
    }
    collider.placement = PlacementOf(collider);

    collider.fixture = MakeFixture(collider, *target);
    if (owner != nullptr) ApplyMass(*owner);
}

b2Fixture* Box2DPhysics::MakeFixture(const Collider& collider, b2Body& target) {
    const Shape& shape = collider.shape;
    const Placement& placement = collider.placement;
    const Vector2 centre = placement.centre;
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(placement.angle))
        return nullptr;
    const float scaleX = std::abs(placement.scale.x);
    const float scaleY = std::abs(placement.scale.y);
    b2FixtureDef def;
    def.density = NonNegative(shape.density);
    def.friction = NonNegative(shape.friction);
    def.restitution = std::min(NonNegative(shape.bounciness), 1.0f);
    def.isSensor = shape.isTrigger;
    // Nothing listens for what enters a trigger, so it pairs with nothing: the liquid's area
    // overlaps every topping in the cup and would be tested against each of them every step.
    if (shape.isTrigger) {
        def.filter.categoryBits = 0;
        def.filter.maskBits = 0;
    }
    b2PolygonShape box;
    b2CircleShape circle;
    if (collider.box != nullptr) {
        const Vector2 size{shape.size.x * scaleX, shape.size.y * scaleY};
        if (!Usable(size.x) || !Usable(size.y)) return nullptr;
        box.SetAsBox(0.5f * size.x, 0.5f * size.y, ToB2(centre), placement.angle);
        def.shape = &box;
    } else if (collider.circle != nullptr) {
        // A circle stays round on a stretched object, as large as its longer side.
        const float radius = shape.radius * std::max(scaleX, scaleY);
        if (!Usable(radius)) return nullptr;
        circle.m_p = ToB2(centre);
        circle.m_radius = radius;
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
    collider.frame = nullptr;
    collider.standing = nullptr;
    collider.fixture = nullptr;
    if (owner != nullptr) ApplyMass(*owner);
}

void Box2DPhysics::Reattach(Collider& collider) {
    Detach(collider);
    Attach(collider);
}

// Box2D makes mass from the shapes' density and area. A body that is given its mass keeps it, and
// its shapes only say how it is spread.
void Box2DPhysics::ApplyMass(Body& body) {
    platform::Rigidbody2D& c = *body.component;
    body.useAutoMass = c.useAutoMass;
    MeasureShapes(body);
    // A heavier or lighter body floats at another depth; one at rest would not notice.
    body.body->SetAwake(true);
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

void Box2DPhysics::MeasureShapes(Body& body) {
    body.innerRadius = 0.0f;
    body.outerRadius = 0.0f;
    for (const b2Fixture* f = body.body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        if (f->IsSensor()) continue;
        float inner = 0.0f;
        float outer = 0.0f;
        if (f->GetType() == b2Shape::e_circle) {
            const auto& circle = *static_cast<const b2CircleShape*>(f->GetShape());
            inner = circle.m_radius;
            outer = circle.m_p.Length() + circle.m_radius;
        } else if (f->GetType() == b2Shape::e_polygon) {
            const auto& polygon = *static_cast<const b2PolygonShape*>(f->GetShape());
            inner = b2_maxFloat;
            for (int i = 0; i < polygon.m_count; ++i) {
                inner =
                    std::min(inner, b2Dot(polygon.m_normals[i], polygon.m_vertices[i] - polygon.m_centroid));
                outer = std::max(outer, polygon.m_vertices[i].Length() + polygon.m_radius);
            }
        } else {
            continue;
        }
        body.innerRadius = body.innerRadius > 0.0f ? std::min(body.innerRadius, inner) : inner;
        body.outerRadius = std::max(body.outerRadius, outer);
    }
}

void Box2DPhysics::UseContinuousCollisionWhereFast(float subStep) {
    bool needed = false;
    float shortestReach = b2_maxFloat;
    float longestKinematicMove = 0.0f;
    for (Body& body : bodies_) {
        b2Body& b = *body.body;
        if (b.GetType() == b2_kinematicBody) {
            const float speed =
                b.GetLinearVelocity().Length() + std::abs(b.GetAngularVelocity()) * body.outerRadius;
            longestKinematicMove = std::max(longestKinematicMove, speed * subStep);
            continue;
        }
        if (b.GetType() != b2_dynamicBody || !(body.innerRadius > 0.0f)) continue;
        const float reach = kBulletReach * body.innerRadius;
        shortestReach = std::min(shortestReach, reach);
        const bool fast = b.GetLinearVelocity().LengthSquared() * subStep * subStep > reach * reach;
        b.SetBullet(fast);
        needed = needed || fast;
    }
    world_->SetContinuousPhysics(needed || longestKinematicMove > shortestReach);
}

void Box2DPhysics::Step(float seconds) {
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) return;
    ReadComponents(seconds);
    const int steps = SubSteps(seconds);
    const float subStep = seconds / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        UseContinuousCollisionWhereFast(subStep);
        liquid_.Step(*world_, gravity_, subStep);
        world_->Step(subStep, kVelocityIterations, kPositionIterations);
    }
    WriteComponents();
}

// A turning cup sweeps its corners through the pile faster than anything else moves: the pile
// pressed into a corner is pushed through the wall unless each sub-step moves the wall by less
// than a topping's size. A cup at rest, or turning slowly, needs one sub-step a 60 Hz frame.
int Box2DPhysics::SubSteps(float seconds) const {
    float fastest = 0.0f;
    for (const Body& body : bodies_) {
        const b2Body& b = *body.body;
        if (b.GetType() != b2_kinematicBody) continue;
        fastest = std::max(
            fastest, b.GetLinearVelocity().Length() + std::abs(b.GetAngularVelocity()) * body.outerRadius);
    }
    const float steps =
        std::max(std::ceil(seconds / kMaxSubStep), std::ceil(fastest * seconds / kKinematicReach));
    return std::clamp(static_cast<int>(std::min(steps, static_cast<float>(kMaxSubSteps))), 1, kMaxSubSteps);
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
        ApplyMass(body);
    }
    if (c.mass != body.mass || c.useAutoMass != body.useAutoMass) ApplyMass(body);
    if (b.GetGravityScale() != c.gravityScale) {
        b.SetGravityScale(c.gravityScale);
        b.SetAwake(true);
    }
    b.SetLinearDamping(c.linearDrag);
    b.SetAngularDamping(c.angularDrag);

    // The world pose is worked out through the parents only where it is used: a dynamic body
    // mostly keeps the pose the world wrote into its transform.
    const platform::Transform& t = c.transform();
    const auto position = [&] { return ToB2(t.position().xy()); };
    const auto angle = [&] { return AngleOf(t.rotation()); };
    switch (c.bodyType) {
        case platform::BodyType::Dynamic:
            // A pose the game set (a pooled topping placed at the drop point) moves the body; a
            // parent that turned does not, or the toppings would ride the cup through its walls.
            if (t.localPosition() != body.localPosition || t.localRotation() != body.localRotation)
                Place(b, position(), angle());
            if (c.velocity != body.velocity) b.SetLinearVelocity(ToB2(c.velocity));
            if (c.angularVelocity != body.angularVelocity)
                b.SetAngularVelocity(c.angularVelocity / kDegreesPerRadian);
            break;
        case platform::BodyType::Kinematic:
            // Moved by velocity, so that what it meets on the way is pushed rather than jumped.
            b.SetLinearVelocity(ToB2(FromB2(position() - b.GetPosition()) * (1.0f / seconds)));
            b.SetAngularVelocity(AngleBetween(b.GetAngle(), angle()) / seconds);
            break;
        case platform::BodyType::Static: {
            const b2Vec2 p = position();
            const float a = angle();
            if (p != b.GetPosition() || a != b.GetAngle()) Place(b, p, a);
            break;
        }
    }
}

void Box2DPhysics::ReadCollider(Collider& collider) {
    const platform::Transform& t = collider.component->transform();
    // A collider on its body's own object keeps that body until one of them leaves; any other may
    // have been moved under another parent, and so under another body.
    if (collider.frame != &t) {
        const Body* nearest = NearestBody(t);
        if ((nearest != nullptr ? nearest->component : nullptr) != collider.owner) {
            Reattach(collider);
            return;
        }
    }
    if (!(ShapeOf(collider) == collider.shape) || !(PlacementOf(collider) == collider.placement)) {
        Reattach(collider);
        return;
    }
    if (collider.standing == nullptr) return;
    const b2Vec2 position = ToB2(t.position().xy());
    const float angle = AngleOf(t.rotation());
    if (position != collider.standing->GetPosition() || angle != collider.standing->GetAngle())
        Place(*collider.standing, position, angle);
}

Box2DPhysics::ParentPose Box2DPhysics::ParentPoseOf(const platform::Transform& t) {
    const platform::Transform* parent = t.parent();
    if (parent == nullptr) return {};
    return {parent->position(), parent->rotation(), parent->lossyScale()};
}

// A sleeping body under a parent that stayed put already shows the pose the world last wrote:
// writing it again would give the same values, through a walk up its parents.
bool Box2DPhysics::Unmoved(const Body& body, const ParentPose& parent) {
    const b2Body& b = *body.body;
    return !b.IsAwake() && b.GetPosition() == body.written && b.GetAngle() == body.writtenAngle &&
           body.velocity == Vector2{} && body.angularVelocity == 0.0f && parent == body.parent;
}

void Box2DPhysics::WriteComponents() {
    for (Body& body : bodies_) {
        platform::Rigidbody2D& c = *body.component;
        if (c.bodyType != platform::BodyType::Dynamic) continue;
        const b2Body& b = *body.body;
        platform::Transform& t = c.transform();
        const ParentPose parent = ParentPoseOf(t);
        if (Unmoved(body, parent)) continue;
        const Vector2 p = FromB2(b.GetPosition());
        t.SetPosition({p.x, p.y, t.position().z});
        t.SetRotation(Quaternion::AboutViewAxis(b.GetAngle() * kDegreesPerRadian));
        body.localPosition = t.localPosition();
        body.localRotation = t.localRotation();
        c.velocity = FromB2(b.GetLinearVelocity());
        c.angularVelocity = b.GetAngularVelocity() * kDegreesPerRadian;
        body.velocity = c.velocity;
        body.angularVelocity = c.angularVelocity;
        body.written = b.GetPosition();
        body.writtenAngle = b.GetAngle();
        body.parent = parent;
    }
}

}  // namespace box2d
