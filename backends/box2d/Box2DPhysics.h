#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include <box2d/b2_math.h>

#include "backends/box2d/LiquidSimulation.h"
#include "backends/box2d/TransformIndex.h"
#include "platform/Physics2D.h"
#include "platform/WaterBody.h"
#include "platform/host/Quaternion.h"
#include "platform/host/Vector3.h"

class b2World;
class b2Body;
class b2Fixture;

namespace box2d {

// The 2D physics world on Box2D, stepped by every backend bundle: bodies, boxes and circles as their
// components describe them, each frame cut into equal sub-steps so the result depends on the
// frame's time alone and repeats exactly. The liquids (LiquidSimulation) lift and slow the bodies
// in them, and move their waves and bubbles, before every sub-step.
class Box2DPhysics final : public platform::Physics2D {
public:
    using GravityObserver = std::function<void(platform::Vector2)>;
    // Hears every body that joins (true) or leaves (false) the world.
    using BodyObserver = std::function<void(const platform::Rigidbody2D&, bool)>;

    // One sub-step a 60 Hz frame, unless a kinematic body moves fast (SubSteps).
    static constexpr float kMaxSubStep = 1.0f / 60.0f;
    // The farthest a kinematic body's shapes may move in one sub-step, in world units.
    static constexpr float kKinematicReach = 0.25f;
    // Box2D's own number of velocity iterations; more position iterations than its 3, so that a
    // pile pressed into a corner of a quickly turned cup is pushed back out of the walls. The
    // position solver stops as soon as nothing overlaps, so a calm pile pays little for them.
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 8;
    // A slow frame takes at most this many sub-steps; the engine caps a frame's time anyway.
    static constexpr int kMaxSubSteps = 16;
    // A dynamic body that would cross more than this share of its inner radius (the smallest
    // distance from the middle of one of its shapes to that shape's edge) in one sub-step is
    // stepped with continuous collision against the other moving bodies. Slower ones cannot pass
    // through each other, and continuous collision costs more than all the rest of the step. A
    // sub-step in which no dynamic body is that fast, and no kinematic one moves any of its shapes
    // that far for the smallest dynamic body, has no continuous collision at all: each body then
    // overlaps whatever it meets for several sub-steps before it could be past it.
    static constexpr float kBulletReach = 0.5f;

    Box2DPhysics();
    ~Box2DPhysics() override;
    Box2DPhysics(const Box2DPhysics&) = delete;
    Box2DPhysics& operator=(const Box2DPhysics&) = delete;

    platform::Vector2 gravity() const override { return gravity_; }
    void SetGravity(platform::Vector2 g) override;

    void Add(platform::Rigidbody2D& body) override;
    void Remove(platform::Rigidbody2D& body) override;
    void Add(platform::Collider2D& collider) override;
    void Remove(platform::Collider2D& collider) override;
    void Add(platform::WaterBody2D& water) override;
    void Remove(platform::WaterBody2D& water) override;

    void Step(float seconds) override;

    void SetGravityObserver(GravityObserver observer) { observer_ = std::move(observer); }
    void SetBodyObserver(BodyObserver observer) { bodyObserver_ = std::move(observer); }
    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t colliderCount() const { return colliders_.size(); }
    // What the world holds, for tools and tests that look inside it.
    const b2World& world() const { return *world_; }

private:
    // Where a body's parent stood in the world; none for a body on a root object.
    struct ParentPose {
        platform::Vector3 position{};
        platform::Quaternion rotation{};
        platform::Vector3 scale{};
        bool operator==(const ParentPose&) const = default;
    };
    // Components register while enabled and leave on disable, which precedes destruction, so
    // the pointers below never outlive what they point at.
    struct Body {
        platform::Rigidbody2D* component = nullptr;
        b2Body* body = nullptr;
        // What the world last wrote, to tell the game's own changes from the world's.
        platform::Vector3 localPosition{};
        platform::Quaternion localRotation{};
        platform::Vector2 velocity{};
        float angularVelocity = 0.0f;
        // The world's own pose of it when it last wrote, and where the parent stood then.
        b2Vec2 written{0.0f, 0.0f};
        float writtenAngle = 0.0f;
        ParentPose parent;
        float mass = 0.0f;
        bool useAutoMass = false;
        // Of its solid shapes, as kBulletReach measures it; none: it never needs to be a bullet.
        float innerRadius = 0.0f;
        // How far from its origin its solid shapes reach, which tells how fast they go as it turns.
        float outerRadius = 0.0f;
    };
    // What a collider's component said when its fixture was made.
    struct Shape {
        platform::Vector2 size{};
        float radius = 0.0f;
        platform::Vector2 offset{};
        bool isTrigger = false;
        float density = 0.0f;
        float friction = 0.0f;
        float bounciness = 0.0f;
        bool operator==(const Shape&) const = default;
    };
    // Where a collider's fixture stands on its body, in world units from the body's origin, and
    // the world scale of the collider's object, from which the fixture took its size.
    struct Placement {
        platform::Vector2 centre{};
        float angle = 0.0f;
        platform::Vector2 scale{};
        bool operator==(const Placement&) const = default;
    };
    struct Collider {
        platform::Collider2D* component = nullptr;
        // The kind of shape, told once when it joins: a box or else a circle.
        const platform::BoxCollider2D* box = nullptr;
        const platform::CircleCollider2D* circle = nullptr;
        platform::Rigidbody2D* owner = nullptr;      // none: it stands on a static body of its own
        const platform::Transform* frame = nullptr;  // the owner's transform
        b2Body* standing = nullptr;
        b2Fixture* fixture = nullptr;
        Shape shape;
        Placement placement;
    };

    Body* Find(const platform::Rigidbody2D& component);
    std::size_t SlotOf(const platform::Rigidbody2D& component) const;
    std::size_t SlotOf(const platform::Collider2D& component) const;
    Body* NearestBody(const platform::Transform& from);
    static Shape ShapeOf(const Collider& collider);
    static Placement PlacementOf(const Collider& collider);
    b2Fixture* MakeFixture(const Collider& collider, b2Body& target);
    void Attach(Collider& collider);
    void Detach(Collider& collider);
    void Reattach(Collider& collider);
    void CollectColliders(const platform::Transform& top, const platform::Transform& t);
    void ApplyMass(Body& body);
    static void MeasureShapes(Body& body);
    void UseContinuousCollisionWhereFast(float subStep);
    int SubSteps(float seconds) const;

    void ReadComponents(float seconds);
    void ReadBody(Body& body, float seconds);
    void ReadCollider(Collider& collider);
    static ParentPose ParentPoseOf(const platform::Transform& t);
    static bool Unmoved(const Body& body, const ParentPose& parent);
    void WriteComponents();

    platform::Vector2 gravity_{0.0f, -9.8f};
    std::unique_ptr<b2World> world_;
    // In the order they joined, which is the order the world is told about them: Box2D's results
    // depend on it. The indexes find an entry from its transform without a walk of the list.
    std::vector<Body> bodies_;
    std::vector<Collider> colliders_;
    TransformIndex bodyIndex_;
    TransformIndex colliderIndex_;
    // Places in colliders_ being looked at again, kept between calls so that adding and removing
    // bodies allocates nothing once warmed up.
    std::vector<std::size_t> scratch_;
    LiquidSimulation liquid_;
    GravityObserver observer_;
    BodyObserver bodyObserver_;
};

}  // namespace box2d
