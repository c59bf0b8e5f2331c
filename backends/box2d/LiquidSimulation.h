#pragma once

#include <cstdint>
#include <vector>

#include <box2d/b2_collision.h>
#include <box2d/b2_math.h>

#include "backends/box2d/BubbleStream.h"
#include "backends/box2d/LiquidSurface.h"
#include "platform/WaterBody.h"
#include "platform/host/Random.h"
#include "platform/host/Vector2.h"
#include "platform/host/Vector3.h"

class b2Body;
class b2Shape;
class b2World;

namespace box2d {

// The liquids of a physics world, stepped before each of its sub-steps: the lift and drag on the
// bodies in them, the waves on their surfaces and their bubbles. A liquid's region runs `width`
// right from its object's x and `height` down from its surface, and stays level in the world
// whatever holds it: a turning cup moves its walls through the surface and makes waves that way.
class LiquidSimulation {
public:
    // How strongly a body crossing the surface is slowed up and down by the waves it makes, per
    // second, for a square of the liquid as wide as its waterline.
    static constexpr float kWaveDrag = 2.0f;
    // Fixed, so that two runs draw the same bubbles.
    static constexpr std::uint64_t kSeed = 0x6275626274656121ULL;

    LiquidSimulation();

    // A liquid joins with a flat surface and no bubbles, and leaves with none shown.
    void Add(platform::WaterBody2D& water);
    void Remove(platform::WaterBody2D& water);

    // Pushes on the world's bodies for the coming `seconds` and moves the waves and bubbles on.
    void Step(b2World& world, platform::Vector2 gravity, float seconds);

private:
    // Where a liquid stands for one sub-step, worked out once: its origin and its brim are walks
    // up its parents. A liquid that holds nothing has the empty region.
    struct Region {
        bool holds = false;
        platform::Vector3 origin{};
        float bottom = 0.0f;
        float end = 0.0f;  // its right side; the left one is at the origin
        float brim = 0.0f;
        float density = 0.0f;
        bool operator==(const Region&) const = default;
    };

    // Registered while enabled and gone on disable, which precedes destruction, so `water`
    // never outlives its component.
    struct Liquid {
        platform::WaterBody2D* water = nullptr;
        LiquidSurface surface;
        BubbleStream bubbles;
        // Where it stood the sub-step before: what sleeps in it sleeps on only while it stays.
        Region last;
    };

    // Where one of a body's shapes meets a liquid: the part of its box across the liquid's width,
    // and the surface at that part's two sides.
    struct Waterline {
        b2AABB box;
        float left = 0.0f;
        float right = 0.0f;
        b2Vec2 surfaceLeft{0.0f, 0.0f};
        b2Vec2 surfaceRight{0.0f, 0.0f};
        bool wet = false;       // some of the box lies in the liquid
        bool crossing = false;  // the surface runs through the box
    };

    static Region RegionOf(const platform::WaterBody2D& water);
    // Wakes the sleeping bodies the liquid's move from `before` may push otherwise; `all` every one.
    static void WakeWhereMoved(b2World& world, const Liquid& liquid, const Region& before, bool all);
    static bool Reaches(const Region& before, const Region& after, const b2Body& body, float waves);
    static Waterline Meet(const Liquid& liquid, const Region& region, const b2Body& body,
                          const b2Shape& shape);
    static bool Disturbed(const Liquid& liquid, const Region& region, const b2Body& body);

    void Buoy(Liquid& liquid, const Region& region, b2Body& body, platform::Vector2 gravity, float seconds);
    // The submerged area of one of the body's shapes, having pushed on it.
    float Immerse(Liquid& liquid, const Region& region, b2Body& body, const b2Shape& shape, b2Vec2 weight,
                  float seconds);
    void Cross(Liquid& liquid, const Region& region, b2Body& body, float left, float right, float seconds);
    void StepBubbles(Liquid& liquid, float seconds);

    std::vector<Liquid> liquids_;
    // A liquid joined or left since the last step: what sleeps in the world may float or sink now.
    bool changed_ = false;
    platform::Random random_{kSeed};
};

}  // namespace box2d
