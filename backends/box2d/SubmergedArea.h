#pragma once

#include <box2d/b2_math.h>

#include <span>

namespace box2d {

// One side of a line: the points p with b2Dot(normal, p) <= offset, `normal` of unit length and
// pointing out. The liquid is the meeting of a few of these: below its surface, above its bottom,
// between its sides.
struct HalfPlane {
    b2Vec2 normal{0.0f, 1.0f};
    float offset = 0.0f;

    // How far `p` lies outside, negative inside.
    float Outside(b2Vec2 p) const { return b2Dot(normal, p) - offset; }
    bool operator==(const HalfPlane&) const = default;
};

// The part of a shape that lies inside every one of a few half-planes: its area and the centre of
// that area, where the liquid's lift acts. Both shapes are exact for a polygon; for a circle the
// caps cut off by each line are taken away one by one, which is exact as long as no two lines
// cut the same part of the circle (the liquid is deeper and wider than the topping, and a glass's
// sides cut only the sliver of one pressed into them).
struct SubmergedArea {
    // The surface, the bottom and the two sides of the liquid, and the four sides of its glass. A
    // topping's box has 4 corners and Box2D's polygons at most 8; each line adds at most one.
    static constexpr int kMaxPlanes = 8;
    static constexpr int kMaxVertices = 8 + kMaxPlanes;

    float area = 0.0f;
    b2Vec2 centroid{0.0f, 0.0f};

    // `vertices` of a convex polygon in either winding, at most 8; at most kMaxPlanes `planes`.
    static SubmergedArea OfPolygon(std::span<const b2Vec2> vertices, std::span<const HalfPlane> planes);
    static SubmergedArea OfCircle(b2Vec2 centre, float radius, std::span<const HalfPlane> planes);
};

}  // namespace box2d
