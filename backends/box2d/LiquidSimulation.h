#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <box2d/b2_collision.h>
#include <box2d/b2_math.h>

#include "backends/box2d/BubbleStream.h"
#include "backends/box2d/LiquidSurface.h"
#include "backends/box2d/SubmergedArea.h"
#include "platform/WaterBody.h"
#include "platform/host/Random.h"
#include "platform/host/Vector2.h"
#include "platform/host/Vector3.h"

class b2Body;
class b2Shape;
class b2World;

namespace box2d {

// The liquids of a physics world, stepped before each of its sub-steps: the lift and drag on the
// bodies in them, the waves on their surfaces and their bubbles. A liquid's band runs `width`
// right from its object's x and `height` down from its surface, and stays level in the world
// whatever holds it: a turning cup moves its walls through the surface and makes waves that way.
// A liquid poured into a glass is only where its band and the glass's inside meet: it lifts and
// drags nothing outside the glass, and what floats in it rides its surface inside the glass.
class LiquidSimulation {
public:
    // How strongly a body crossing the surface is slowed up and down by the waves it makes, per
    // second, for a square of the liquid as wide as its waterline.
    static constexpr float kWaveDrag = 2.0f;
    // The tea a body splashes into swirls round it and sends it on a little this way or that: as
    // it breaks the surface going down faster than kSplashSpeed, it gains a sideways speed of up to
    // this share of the speed it came in at, drawn from the liquid's own generator. So toppings
    // dropped one after another at one point land apart and pile up as a heap, not as a tower of
    // one balanced on the next.
    static constexpr float kSplashStir = 0.06f;
    static constexpr float kSplashSpeed = 1.0f;  // world units per second
    // Fixed, so that two runs draw the same bubbles.
    static constexpr std::uint64_t kSeed = 0x6275626274656121ULL;

    LiquidSimulation();

    // A liquid joins with a flat surface and no bubbles, and leaves with none shown.
    void Add(platform::WaterBody2D& water);
    void Remove(platform::WaterBody2D& water);

    // Pushes on the world's bodies for the coming `seconds` and moves the waves and bubbles on.
    void Step(b2World& world, platform::Vector2 gravity, float seconds);

private:
    // Where a liquid stands for one sub-step, worked out once: its origin and its glass are walks
    // up its parents. A liquid that holds nothing has the empty region.
    struct Region {
        bool holds = false;
        platform::Vector3 origin{};
        float bottom = 0.0f;
        float end = 0.0f;  // its band's right side; the left one is at the origin
        float density = 0.0f;
        // The inside of its glass in the world, one side a line (floor, right, rim, left); a side
        // of none, a glass drawn as a point or a line, holds nothing back.
        bool inGlass = false;
        std::array<HalfPlane, 4> glass{};
        // Across the world, where both the band and the glass are: a floating body's waterline
        // lies within these.
        float left = 0.0f;
        float right = 0.0f;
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
    // What the liquid did to one of a body's shapes.
    struct Immersion {
        float area = 0.0f;    // under the surface
        bool splash = false;  // it broke the surface going down fast this sub-step
    };

    static Region RegionOf(const platform::WaterBody2D& water);
    static void PlaceGlass(const platform::WaterBody2D& water, Region& region);
    // Wakes the sleeping bodies the liquid's move from `before` may push otherwise; `all` every one.
    static void WakeWhereMoved(b2World& world, const Liquid& liquid, const Region& before, bool all);
    static bool Reaches(const Region& before, const Region& after, const b2Body& body, float waves);
    static bool DeepInGlass(const Region& region, const b2AABB& box);
    static Waterline Meet(const Liquid& liquid, const Region& region, const b2Body& body,
                          const b2Shape& shape);
    static bool Disturbed(const Liquid& liquid, const Region& region, const b2Body& body);

    void Buoy(Liquid& liquid, const Region& region, b2Body& body, platform::Vector2 gravity, float seconds);
    // What the liquid did to one of the body's shapes, having pushed on it.
    Immersion Immerse(Liquid& liquid, const Region& region, b2Body& body, const b2Shape& shape, b2Vec2 weight,
                      float seconds);
    static bool Splashes(const Waterline& line, const platform::WaterBody2D& water, const Region& region,
                         const b2Body& body, float seconds);
    void Stir(b2Body& body);
    void Cross(Liquid& liquid, const Region& region, b2Body& body, float left, float right, float seconds);
    void StepBubbles(Liquid& liquid, float seconds);

    std::vector<Liquid> liquids_;
    // A liquid joined or left since the last step: what sleeps in the world may float or sink now.
    bool changed_ = false;
    platform::Random random_{kSeed};
};

}  // namespace box2d
