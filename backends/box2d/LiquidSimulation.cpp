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

// The side of a convex outline from `from` to `to`, facing away from `middle`, a point inside it.
HalfPlane Side(b2Vec2 from, b2Vec2 to, b2Vec2 middle) {
    const b2Vec2 along = to - from;
    const float length = along.Length();
    if (!(length > b2_epsilon)) return {{0.0f, 0.0f}, 0.0f};
    HalfPlane side{{along.y / length, -along.x / length}, 0.0f};
    side.offset = b2Dot(side.normal, from);
    if (side.Outside(middle) > 0.0f) side = {-side.normal, -side.offset};
    return side;
}

// How far a box reaches out of a half-plane at most, and at least (negative: inside).
float FarthestOut(const HalfPlane& plane, const b2AABB& box) {
    const b2Vec2 half = box.GetExtents();
    return plane.Outside(box.GetCenter()) + std::abs(plane.normal.x) * half.x +
           std::abs(plane.normal.y) * half.y;
}

float NearestOut(const HalfPlane& plane, const b2AABB& box) {
    const b2Vec2 half = box.GetExtents();
    return plane.Outside(box.GetCenter()) - std::abs(plane.normal.x) * half.x -
           std::abs(plane.normal.y) * half.y;
}

// Adds a cut unless one along the same line is there already (an upright glass's floor is its
// liquid's bottom): a circle's cap cut twice would be taken away twice.
void AddCut(std::array<HalfPlane, SubmergedArea::kMaxPlanes>& cuts, std::size_t& count,
            const HalfPlane& cut) {
    for (std::size_t i = 0; i < count; ++i) {
        if (b2Dot(cuts[i].normal, cut.normal) < 1.0f - 1e-6f) continue;
        cuts[i].offset = std::min(cuts[i].offset, cut.offset);
        return;
    }
    cuts[count++] = cut;
}

// The liquid pushes what moves by itself. A kinematic body (a cup's wall) is only seen by the
// waves it makes, glass or no glass: the walls stand outside their glass's inside.
bool Pushed(const b2Body& body) {
    return body.GetType() == b2_dynamicBody;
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
    if (before.holds != after.holds || before.density != after.density || before.inGlass != after.inGlass)
        return true;
    if (!after.holds) return false;
    // The surface's columns stand on the origin: a sideways move shifts its waves too.
    const bool surfaceMoved = before.origin != after.origin;
    const bool glassMoved = before.glass != after.glass;
    const float lowestTop = std::min(before.origin.y, after.origin.y) - waves - b2_linearSlop;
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
        if (glassMoved && !(DeepInGlass(before, box) && DeepInGlass(after, box))) return true;
    }
    return false;
}

// A box clear of every side of the glass: a glass that turns or moves around it leaves the liquid
// about it as it was.
bool LiquidSimulation::DeepInGlass(const Region& region, const b2AABB& box) {
    if (!region.inGlass) return true;
    return std::all_of(region.glass.begin(), region.glass.end(),
                       [&](const HalfPlane& side) { return FarthestOut(side, box) < -b2_linearSlop; });
}

LiquidSimulation::Region LiquidSimulation::RegionOf(const platform::WaterBody2D& water) {
    Region region;
    if (!Holds(water)) return region;
    region.holds = true;
    region.origin = water.transform().position();
    region.bottom = region.origin.y - Depth(water);
    region.end = region.origin.x + water.width;
    region.density = water.density;
    region.left = region.origin.x;
    region.right = region.end;
    PlaceGlass(water, region);
    return region;
}

void LiquidSimulation::PlaceGlass(const platform::WaterBody2D& water, Region& region) {
    const platform::Transform* vessel = water.vessel.get();
    if (vessel == nullptr) return;
    region.inGlass = true;
    std::array<b2Vec2, 4> corners{};
    b2Vec2 middle(0.0f, 0.0f);
    float left = b2_maxFloat;
    float right = -b2_maxFloat;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const platform::Vector2 inside = water.vesselInside[i];
        const platform::Vector3 p = vessel->TransformPoint({inside.x, inside.y, 0.0f});
        corners[i].Set(p.x, p.y);
        middle += 0.25f * corners[i];
        left = std::min(left, p.x);
        right = std::max(right, p.x);
    }
    for (std::size_t i = 0; i < corners.size(); ++i)
        region.glass[i] = Side(corners[i], corners[(i + 1) % corners.size()], middle);
    region.left = std::max(region.left, left);
    region.right = std::min(region.right, right);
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
    bool splash = false;
    for (const b2Fixture* fixture = body.GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext()) {
        if (fixture->IsSensor()) continue;
        const Immersion immersion = Immerse(liquid, region, body, *fixture->GetShape(), weight, seconds);
        submerged += immersion.area;
        splash = splash || immersion.splash;
    }
    const float mass = body.GetMass();
    if (!Pushed(body) || !(submerged > 0.0f) || !(mass > 0.0f)) return;
    if (splash) Stir(body);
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
        const float left = std::max(box.lowerBound.x, region.left);
        const float right = std::min(box.upperBound.x, region.right);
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
    const bool confined = Pushed(body);
    line.left = std::max(box.lowerBound.x, confined ? region.left : origin.x);
    line.right = std::min(box.upperBound.x, confined ? region.right : region.end);
    if (!(line.left < line.right) || box.upperBound.y <= region.bottom) return line;
    line.surfaceLeft.Set(line.left, LiquidSurface::SurfaceY(water, origin, line.left));
    line.surfaceRight.Set(line.right, LiquidSurface::SurfaceY(water, origin, line.right));
    line.wet = box.lowerBound.y < std::max(line.surfaceLeft.y, line.surfaceRight.y);
    line.crossing = line.wet && box.upperBound.y > std::min(line.surfaceLeft.y, line.surfaceRight.y);
    return line;
}

// Archimedes, shape by shape: the lift is the weight of the liquid the submerged part pushes
// aside, acting at that part's centre, so a body tipped in the liquid turns back. Drag acts there
// too, against the speed of that point.
LiquidSimulation::Immersion LiquidSimulation::Immerse(Liquid& liquid, const Region& region, b2Body& body,
                                                      const b2Shape& shape, b2Vec2 weight, float seconds) {
    const Waterline line = Meet(liquid, region, body, shape);
    if (!line.wet) return {};
    const platform::WaterBody2D& water = *liquid.water;
    const platform::Vector3 origin = region.origin;
    const b2AABB& box = line.box;
    const bool pushed = Pushed(body);

    // Only the lines that pass through the shape's box can cut it; most shapes lie wholly under
    // the surface and inside the glass, and are measured without a cut.
    std::array<HalfPlane, SubmergedArea::kMaxPlanes> cuts{};
    std::size_t count = 0;
    if (line.crossing) AddCut(cuts, count, SurfaceLine(line.surfaceLeft, line.surfaceRight));
    if (box.lowerBound.y < region.bottom) AddCut(cuts, count, HalfPlane{{0.0f, -1.0f}, -region.bottom});
    if (box.lowerBound.x < origin.x) AddCut(cuts, count, HalfPlane{{-1.0f, 0.0f}, -origin.x});
    if (box.upperBound.x > region.end) AddCut(cuts, count, HalfPlane{{1.0f, 0.0f}, region.end});
    if (pushed && region.inGlass) {
        for (const HalfPlane& side : region.glass) {
            if (NearestOut(side, box) >= 0.0f) return {};
            if (FarthestOut(side, box) > 0.0f) AddCut(cuts, count, side);
        }
    }
    const SubmergedArea part = Inside(shape, body.GetTransform(), std::span(cuts.data(), count));
    if (!(part.area > 0.0f)) return {};
    if (pushed) {
        const float displaced = water.density * part.area;
        const b2Vec2 drag =
            (-water.damping * displaced) * body.GetLinearVelocityFromWorldPoint(part.centroid);
        body.ApplyForce(-displaced * weight + drag, part.centroid, true);
    }
    if (line.crossing) Cross(liquid, region, body, line.left, line.right, seconds);
    return {part.area, pushed && line.crossing && Splashes(line, water, region, body, seconds)};
}

// Whether the shape's lowest point went under the surface in the sub-step that brought it here,
// going down fast: a drop into the tea, not a floating body's bob.
bool LiquidSimulation::Splashes(const Waterline& line, const platform::WaterBody2D& water,
                                const Region& region, const b2Body& body, float seconds) {
    const float fall = body.GetLinearVelocity().y;
    if (!(fall < -kSplashSpeed)) return false;
    const float middle = 0.5f * (line.left + line.right);
    return line.box.lowerBound.y - fall * seconds >= LiquidSurface::SurfaceY(water, region.origin, middle);
}

void LiquidSimulation::Stir(b2Body& body) {
    const float fall = std::abs(body.GetLinearVelocity().y);
    const float sideways = kSplashStir * fall * random_.Range(-1.0f, 1.0f);
    body.ApplyLinearImpulseToCenter({body.GetMass() * sideways, 0.0f}, true);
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
