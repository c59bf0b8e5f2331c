#pragma once

#include "platform/host/Component.h"
#include "platform/host/Vector2.h"

namespace platform {

class Rigidbody2D;
class BoxCollider2D;
class WaterBody2D;

// The 2D physics world: the global gravity and the bodies that take part. Components register
// themselves while enabled; the engine steps the world once per frame after destruction.
class Physics2D {
public:
    virtual ~Physics2D() = default;

    virtual Vector2 gravity() const = 0;
    virtual void SetGravity(Vector2 gravity) = 0;

    virtual void Add(Rigidbody2D& body) = 0;
    virtual void Remove(Rigidbody2D& body) = 0;
    virtual void Add(BoxCollider2D& collider) = 0;
    virtual void Remove(BoxCollider2D& collider) = 0;
    virtual void Add(WaterBody2D& water) = 0;
    virtual void Remove(WaterBody2D& water) = 0;

    // Advances the world by `seconds` of scaled time.
    virtual void Step(float seconds) = 0;
};

enum class BodyType { Dynamic, Kinematic, Static };

// A body moved by the physics world; its object's transform follows the simulation.
class Rigidbody2D final : public Component {
public:
    BodyType bodyType = BodyType::Dynamic;
    float mass = 1.0f;
    float gravityScale = 1.0f;
    float linearDrag = 0.0f;
    Vector2 velocity{};
    float angularVelocity = 0.0f;  // degrees per second

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// An axis-aligned box in the object's frame: `size` centred on `offset`.
class BoxCollider2D final : public Component {
public:
    Vector2 size{1.0f, 1.0f};
    Vector2 offset{};
    bool isTrigger = false;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
