#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "backends/box2d/LiquidSimulation.h"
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

    // Half a 60 Hz frame: at 1/60 s the smallest toppings, pressed by the pile onto the floor of
    // a cup turning 6 degrees a frame (as it does when the phone turns upside down), are pushed
    // through it.
    static constexpr float kMaxSubStep = 1.0f / 120.0f;
    // Above Box2D's defaults (8 and 3): piles of small light bodies settle without jitter.
    static constexpr int kVelocityIterations = 10;
    static constexpr int kPositionIterations = 8;
    // A slow frame takes at most this many sub-steps; the engine caps a frame's time anyway.
    static constexpr int kMaxSubSteps = 16;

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

private:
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
        float mass = 0.0f;
        bool useAutoMass = false;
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
    struct Collider {
        platform::Collider2D* component = nullptr;
        // The kind of shape, told once when it joins: a box or else a circle.
        const platform::BoxCollider2D* box = nullptr;
        const platform::CircleCollider2D* circle = nullptr;
        platform::Rigidbody2D* owner = nullptr;  // none: it stands on a static body of its own
        b2Body* standing = nullptr;
        b2Fixture* fixture = nullptr;
        Shape shape;
    };

    Body* Find(const platform::Rigidbody2D& component);
    Body* OwnerOf(const platform::Collider2D& collider);
    static Shape ShapeOf(const Collider& collider);
    b2Fixture* MakeFixture(const Collider& collider, b2Body& target, platform::Vector2 centre, float angle);
    void Attach(Collider& collider);
    void Detach(Collider& collider);
    void ReattachWhereOwnersChanged();
    void ApplyMass(Body& body);

    void ReadComponents(float seconds);
    void ReadBody(Body& body, float seconds);
    void ReadCollider(Collider& collider);
    void WriteComponents();

    platform::Vector2 gravity_{0.0f, -9.8f};
    std::unique_ptr<b2World> world_;
    std::vector<Body> bodies_;
    std::vector<Collider> colliders_;
    LiquidSimulation liquid_;
    GravityObserver observer_;
    BodyObserver bodyObserver_;
};

}  // namespace box2d
