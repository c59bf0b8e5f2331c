#pragma once

#include <functional>
#include <vector>

#include "platform/Physics2D.h"
#include "platform/WaterBody.h"

namespace headless {

// A small 2D world for runs without a window: gravity, drag and buoyancy integrated per body,
// no contacts between bodies. Enough for toppings to sink, float and slide out when gravity
// turns; the desktop backend uses a full physics engine.
class HeadlessPhysics final : public platform::Physics2D {
public:
    using GravityObserver = std::function<void(platform::Vector2)>;

    platform::Vector2 gravity() const override { return gravity_; }
    void SetGravity(platform::Vector2 g) override;

    void Add(platform::Rigidbody2D& body) override;
    void Remove(platform::Rigidbody2D& body) override;
    void Add(platform::BoxCollider2D& collider) override { colliders_.push_back(&collider); }
    void Remove(platform::BoxCollider2D& collider) override { std::erase(colliders_, &collider); }
    void Add(platform::WaterBody2D& water) override { waters_.push_back(&water); }
    void Remove(platform::WaterBody2D& water) override { std::erase(waters_, &water); }

    void Step(float seconds) override;

    void SetGravityObserver(GravityObserver observer) { observer_ = std::move(observer); }
    // Hears every body that joins (true) or leaves (false) the world.
    void SetBodyObserver(std::function<void(const platform::Rigidbody2D&, bool)> observer) {
        bodyObserver_ = std::move(observer);
    }
    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t colliderCount() const { return colliders_.size(); }

private:
    float Submersion(const platform::Rigidbody2D& body, const platform::WaterBody2D*& water) const;

    platform::Vector2 gravity_{0.0f, -9.8f};
    // Components register while enabled and leave on disable, which precedes destruction.
    std::vector<platform::Rigidbody2D*> bodies_;
    std::vector<platform::BoxCollider2D*> colliders_;
    std::vector<platform::WaterBody2D*> waters_;
    GravityObserver observer_;
    std::function<void(const platform::Rigidbody2D&, bool)> bodyObserver_;
};

}  // namespace headless
