#include "backends/box2d/LiquidSimulation.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <utility>

#include "backends/box2d/SubmergedArea.h"
#include "platform/host/SceneObject.h"
#include "platform/host/Transform.h"

namespace box2d {

namespace {

// Room for a few liquids before the list would grow; the game has one at a time.
constexpr std::size_t kExpectedLiquids = 4;

// A liquid can only hold what has an area; anything else in a shape list is left alone.
SubmergedArea Inside(const b2Shape& shape, const b2Transform& pose, std::span<const HalfPlane> planes) {
    if (shape.GetType() == b2Shape::e_circle) {
        const auto& circle = static_cast<const b2CircleShape&>(shape);
        return SubmergedArea::OfCircle(b2Mul(pose, circle.m_p), circle.m_radius, planes);
    }
    if (shape.GetType() == b2Shape::e_polygon) {
        const auto& polygon = static_cast<const b2PolygonShape&>(shape);
        std::array<b2Vec2, b2_maxPolygonVertices> corners{};
        const auto count = static_cast<std::size_t>(polygon.m_count);
        for (std::size_t i = 0; i < count; ++i) corners[i] = b2Mul(pose, polygon.m_vertices[i]);
        return SubmergedArea::OfPolygon(std::span(corners.data(), count), planes);
    }
    return {};
}

// The surface across a shape, as the line through the waves at its two sides.
HalfPlane SurfaceLine(b2Vec2 left, b2Vec2 right) {
    const b2Vec2 along = right - left;
    const float length = along.Length();
    if (!(length > b2_epsilon)) return {{0.0f, 1.0f}, left.y};
    const b2Vec2 up(-along.y / length, along.x / length);
    return {up, b2Dot(up, left)};
}

// How deep the liquid stands. A drained drink holds nothing: at the end of a drink the gravity
// turns to tip the toppings out, and liquid left below the empty level would hold them against it,
// floating in an upside-down cup.
float Depth(const platform::WaterBody2D& water) {
    return water.height - water.emptyHeight;
}

bool Holds(const platform::WaterBody2D& water) {
    return std::isfinite(Depth(water)) && Depth(water) > 0.0f && std::isfinite(water.width) &&
           water.width > 0.0f;
}

}  // namespace

LiquidSimulation::LiquidSimulation() {
    liquids_.reserve(kExpectedLiquids);
}

void LiquidSimulation::Add(platform::WaterBody2D& water) {
    Liquid& liquid = liquids_.emplace_back();
    liquid.water = &water;
    liquid.surface.Reset(water);
    if (platform::ParticleEmitter* emitter = water.bubbleParticles.get()) liquid.bubbles.Clear(*emitter);
    changed_ = true;
}

void LiquidSimulation::Remove(platform::WaterBody2D& water) {
    const auto it =
        std::find_if(liquids_.begin(), liquids_.end(), [&](const Liquid& l) { return l.water == &water; });
    if (it == liquids_.end()) return;
    if (platform::ParticleEmitter* emitter = water.bubbleParticles.get()) it->bubbles.Clear(*emitter);
    liquids_.erase(it);
    changed_ = true;
}

// A body at rest sleeps, and Box2D leaves it be until something touches it. Floating, it rests on
// the liquid, which Box2D does not see: when the liquid comes or goes, every body wakes; when it
// rises, falls or tips, those it lifts differently wake to find their new place.
void LiquidSimulation::Step(b2World& world, platform::Vector2 gravity, float seconds) {
    const bool changed = std::exchange(changed_, false);
    for (Liquid& liquid : liquids_) {
        const Region before = liquid.last;
        liquid.last = RegionOf(*liquid.water);
        if (changed || !(before == liquid.last)) WakeWhereMoved(world, liquid, before, changed);
    }
    for (Liquid& liquid : liquids_) {
        const Region& region = liquid.last;
        if (region.holds)
            for (b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext())
                if (body->GetType() != b2_staticBody) Buoy(liquid, region, *body, gravity, seconds);
        liquid.surface.Step(*liquid.water, seconds);
        StepBubbles(liquid, seconds);
    }
}

void LiquidSimulation::WakeWhereMoved(b2World& world, const Liquid& liquid, const Region& before, bool all) {
    float waves = 0.0f;
    for (const float h : liquid.water->surface) waves = std::max(waves, std::abs(h));
    for (b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext()) {
        if (body->GetType() != b2_dynamicBody || body->IsAwake()) continue;
        if (all || Reaches(before, liquid.last, *body, waves)) body->SetAwake(true);
    }
}

// Whether the liquid's move from `before` to `after` can change how it pushes on the body: only
// a side of its region that moved and runs through the body, or near it, can. A sunk topping on
// the floor of a glass being drunk sleeps on. Every box here is the broad phase's, a little larger
// than its shape, and `waves` the highest any column stands off the level.
bool LiquidSimulation::Reaches(const Region& before, const Region& after, const b2Body& body, float waves) {
    if (before.holds != after.holds || before.density != after.density) return true;
    if (!after.holds) return false;
    const auto top = [](const Region& r) { return std::min(r.origin.y, r.brim); };
    // The surface's columns stand on the origin: a sideways move shifts its waves too.
    const bool surfaceMoved = before.origin != after.origin || before.brim != after.brim;
    const float lowestTop = std::min(top(before), top(after)) - waves - b2_linearSlop;
    const float highestBottom = std::max(before.bottom, after.bottom) + b2_linearSlop;
    const float innerLeft = std::max(before.origin.x, after.origin.x) + b2_linearSlop;
    const float innerRight = std::min(before.end, after.end) - b2_linearSlop;
    for (const b2Fixture* fixture = body.GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext()) {
        if (fixture->IsSensor()) continue;
        const b2AABB& box = fixture->GetAABB(0);
        if (surfaceMoved && box.upperBound.y > lowestTop) return true;
        if (before.bottom != after.bottom && box.lowerBound.y < highestBottom) return true;
        if (before.origin.x != after.origin.x && box.lowerBound.x < innerLeft) return true;
        if (before.end != after.end && box.upperBound.x > innerRight) return true;
    }
    return false;
}

LiquidSimulation::Region LiquidSimulation::RegionOf(const platform::WaterBody2D& water) {
    Region region;
    if (!Holds(water)) return region;
    region.holds = true;
    region.origin = water.transform().position();
    region.bottom = region.origin.y - Depth(water);
    region.end = region.origin.x + water.width;
    region.brim = water.BrimHeight();
    region.density = water.density;
    return region;
}

void LiquidSimulation::Buoy(Liquid& liquid, const Region& region, b2Body& body, platform::Vector2 gravity,
                            float seconds) {
    // A sleeping body lies where the liquid holds it, until waves come by. The liquid does not push
    // a kinematic one (a cup's wall), which still calms the waves it stands in, asleep or not.
    if (body.GetType() == b2_dynamicBody && !body.IsAwake()) {
        if (!Disturbed(liquid, region, body)) return;
        body.SetAwake(true);
    }
    const b2Vec2 weight = body.GetGravityScale() * b2Vec2(gravity.x, gravity.y);
    float submerged = 0.0f;
    for (const b2Fixture* fixture = body.GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
        if (!fixture->IsSensor())
            submerged += Immerse(liquid, region, body, *fixture->GetShape(), weight, seconds);
    const float mass = body.GetMass();
    if (body.GetType() != b2_dynamicBody || !(submerged > 0.0f) || !(mass > 0.0f)) return;
    // Box2D gives the inertia about the body's origin; the spin is about its centre of mass.
    const b2Vec2 centre = body.GetLocalCenter();
    const float gyration = std::max(body.GetInertia() / mass - b2Dot(centre, centre), 0.0f);
    const platform::WaterBody2D& water = *liquid.water;
    body.ApplyTorque(-water.damping * water.density * submerged * gyration * body.GetAngularVelocity(), true);
}

// Whether the surface moves where one of the body's shapes crosses it, faster than Box2D lets a
// body move and still call it at rest. The waves are looked at first, across the shape's box in
// the broad phase (a little larger than the shape, and kept while it sleeps): in calm tea where
// the surface stands at the shape is not needed.
bool LiquidSimulation::Disturbed(const Liquid& liquid, const Region& region, const b2Body& body) {
    for (const b2Fixture* fixture = body.GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext()) {
        if (fixture->IsSensor()) continue;
        const b2AABB& box = fixture->GetAABB(0);
        const float left = std::max(box.lowerBound.x, region.origin.x);
        const float right = std::min(box.upperBound.x, region.end);
        if (liquid.surface.FastestUnder(*liquid.water, region.origin, left, right) >
                b2_linearSleepTolerance &&
            Meet(liquid, region, body, *fixture->GetShape()).crossing)
            return true;
    }
    return false;
}

LiquidSimulation::Waterline LiquidSimulation::Meet(const Liquid& liquid, const Region& region,
                                                   const b2Body& body, const b2Shape& shape) {
    const platform::WaterBody2D& water = *liquid.water;
    const platform::Vector3 origin = region.origin;
    Waterline line;
    shape.ComputeAABB(&line.box, body.GetTransform(), 0);
    const b2AABB& box = line.box;
    line.left = std::max(box.lowerBound.x, origin.x);
    line.right = std::min(box.upperBound.x, region.end);
    if (!(line.left < line.right) || box.upperBound.y <= region.bottom) return line;
    // A tipped glass holds its liquid no higher than its rim: the level is the game's, but what
    // floats in it rides no higher than the rim, so a full cup laid on its side does not float
    // its toppings out over the edge.
    line.surfaceLeft.Set(line.left, std::min(LiquidSurface::SurfaceY(water, origin, line.left), region.brim));
    line.surfaceRight.Set(line.right,
                          std::min(LiquidSurface::SurfaceY(water, origin, line.right), region.brim));
    line.wet = box.lowerBound.y < std::max(line.surfaceLeft.y, line.surfaceRight.y);
    line.crossing = line.wet && box.upperBound.y > std::min(line.surfaceLeft.y, line.surfaceRight.y);
    return line;
}

// Archimedes, shape by shape: the lift is the weight of the liquid the submerged part pushes
// aside, acting at that part's centre, so a body tipped in the liquid turns back. Drag acts there
// too, against the speed of that point.
float LiquidSimulation::Immerse(Liquid& liquid, const Region& region, b2Body& body, const b2Shape& shape,
                                b2Vec2 weight, float seconds) {
    const Waterline line = Meet(liquid, region, body, shape);
    if (!line.wet) return 0.0f;
    const platform::WaterBody2D& water = *liquid.water;
    const platform::Vector3 origin = region.origin;
    const b2AABB& box = line.box;

    // Only the lines that pass through the shape's box can cut it; most shapes lie wholly under
    // the surface and between the sides, and are measured without a cut.
    std::array<HalfPlane, SubmergedArea::kMaxPlanes> cuts{};
    std::size_t count = 0;
    if (line.crossing) cuts[count++] = SurfaceLine(line.surfaceLeft, line.surfaceRight);
    if (box.lowerBound.y < region.bottom) cuts[count++] = HalfPlane{{0.0f, -1.0f}, -region.bottom};
    if (box.lowerBound.x < origin.x) cuts[count++] = HalfPlane{{-1.0f, 0.0f}, -origin.x};
    if (box.upperBound.x > region.end) cuts[count++] = HalfPlane{{1.0f, 0.0f}, region.end};
    const SubmergedArea part = Inside(shape, body.GetTransform(), std::span(cuts.data(), count));
    if (!(part.area > 0.0f)) return 0.0f;
    const bool pushed = body.GetType() == b2_dynamicBody;
    if (pushed) {
        const float displaced = water.density * part.area;
        const b2Vec2 drag =
            (-water.damping * displaced) * body.GetLinearVelocityFromWorldPoint(part.centroid);
        body.ApplyForce(-displaced * weight + drag, part.centroid, true);
    }
    if (line.crossing) Cross(liquid, region, body, line.left, line.right, seconds);
    return part.area;
}

// A shape that crosses the surface drags the waves along at its speed there, and loses to them
// what it gives: a floating body's bob runs off as waves and dies down. A kinematic one (a cup's
// wall) is not pushed but still makes waves.
void LiquidSimulation::Cross(Liquid& liquid, const Region& region, b2Body& body, float left, float right,
                             float seconds) {
    const platform::WaterBody2D& water = *liquid.water;
    const float middle = 0.5f * (left + right);
    const b2Vec2 crossing(middle, LiquidSurface::SurfaceY(water, region.origin, middle));
    const float speed = body.GetLinearVelocityFromWorldPoint(crossing).y;
    liquid.surface.Disturb(water, region.origin, left, right, speed, seconds);
    if (body.GetType() != b2_dynamicBody) return;
    const float waterline = right - left;
    body.ApplyForce({0.0f, -kWaveDrag * water.density * waterline * waterline * speed}, crossing, true);
}

void LiquidSimulation::StepBubbles(Liquid& liquid, float seconds) {
    platform::ParticleEmitter* emitter = liquid.water->bubbleParticles.get();
    if (emitter == nullptr) return;
    if (!emitter->gameObject().activeInHierarchy()) {
        liquid.bubbles.Clear(*emitter);
        return;
    }
    liquid.bubbles.Step(*emitter, *liquid.water, seconds, random_);
}

}  // namespace box2d
