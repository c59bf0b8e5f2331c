#pragma once

#include "platform/host/Component.h"
#include "platform/host/Vector2.h"

namespace platform {

class Rigidbody2D;
class Collider2D;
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
    virtual void Add(Collider2D& collider) = 0;
    virtual void Remove(Collider2D& collider) = 0;
    virtual void Add(WaterBody2D& water) = 0;
    virtual void Remove(WaterBody2D& water) = 0;

    // Advances the world by `seconds` of scaled time.
    virtual void Step(float seconds) = 0;
};

enum class BodyType { Dynamic, Kinematic, Static };

// A body moved by the physics world; its object's transform follows the simulation. The engine
// provides it and the scene adds it; the world reads and steps these values. A dynamic body is
// moved by the world (a pose or velocity the game sets takes effect at the next step), a kinematic
// one is pushed by velocity toward its transform's pose each step, a static one stands where its
// transform is. A body leaves the world with no velocity, so a pooled object comes back at rest.
class Rigidbody2D : public Component {
public:
    BodyType bodyType = BodyType::Dynamic;
    float mass = 1.0f;
    // The mass comes from the colliders' density and area instead, and `mass` reads it.
    bool useAutoMass = false;
    float gravityScale = 1.0f;
    float linearDrag = 0.0f;
    float angularDrag = 0.05f;
    Vector2 velocity{};
    float angularVelocity = 0.0f;  // degrees per second

protected:
    Rigidbody2D() = default;
};

// A shape in the object's frame, turning with it, centred on `offset`. It belongs to the body on
// its object or on the nearest parent that has one, and stands still where none does; a trigger
// touches nothing. The engine provides the shapes and the scene adds them.
class Collider2D : public Component {
public:
    Vector2 offset{};
    bool isTrigger = false;
    float density = 1.0f;  // mass per unit of area, for a body whose mass comes from its colliders
    float friction = 0.4f;
    float bounciness = 0.1f;  // the share of speed kept in a bounce, 0 to 1

protected:
    Collider2D() = default;
};

// A box of `size`.
class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1.0f, 1.0f};

protected:
    BoxCollider2D() = default;
};

// A circle of `radius`.
class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

protected:
    CircleCollider2D() = default;
};

}  // namespace platform
