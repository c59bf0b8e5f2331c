#include "backends/box2d/SubmergedArea.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <numbers>

#include "platform/host/FloatMath.h"

namespace box2d {

namespace {

struct Polygon {
    std::array<b2Vec2, SubmergedArea::kMaxVertices> points{};
    int count = 0;

    void Add(b2Vec2 p) { points[static_cast<std::size_t>(count++)] = p; }
};

// Sutherland-Hodgman against one line: a convex polygon stays convex and gains at most a corner.
Polygon Clip(const Polygon& in, const HalfPlane& plane) {
    Polygon out;
    for (int i = 0; i < in.count; ++i) {
        const b2Vec2 a = in.points[static_cast<std::size_t>(i)];
        const b2Vec2 b = in.points[static_cast<std::size_t>((i + 1) % in.count)];
        const float da = plane.Outside(a);
        const float db = plane.Outside(b);
        if (da <= 0.0f) out.Add(a);
        if ((da <= 0.0f) != (db <= 0.0f)) out.Add(a + (da / (da - db)) * (b - a));
    }
    return out;
}

// Area and centroid by a fan of triangles from the first corner; the winding only sets the sign.
SubmergedArea Measure(const Polygon& polygon) {
    if (polygon.count < 3) return {};
    const b2Vec2 origin = polygon.points[0];
    float area = 0.0f;
    b2Vec2 moment(0.0f, 0.0f);
    for (int i = 1; i + 1 < polygon.count; ++i) {
        const b2Vec2 e1 = polygon.points[static_cast<std::size_t>(i)] - origin;
        const b2Vec2 e2 = polygon.points[static_cast<std::size_t>(i + 1)] - origin;
        const float triangle = 0.5f * b2Cross(e1, e2);
        area += triangle;
        moment += (triangle / 3.0f) * (e1 + e2);
    }
    if (area == 0.0f) return {};
    return {std::abs(area), origin + (1.0f / area) * moment};
}

}  // namespace

SubmergedArea SubmergedArea::OfPolygon(std::span<const b2Vec2> vertices, std::span<const HalfPlane> planes) {
    assert(vertices.size() <= 8 && planes.size() <= static_cast<std::size_t>(kMaxPlanes));
    Polygon polygon;
    for (const b2Vec2 v : vertices) polygon.Add(v);
    for (const HalfPlane& plane : planes) {
        polygon = Clip(polygon, plane);
        if (polygon.count == 0) return {};
    }
    return Measure(polygon);
}

SubmergedArea SubmergedArea::OfCircle(b2Vec2 centre, float radius, std::span<const HalfPlane> planes) {
    const float r2 = radius * radius;
    float area = std::numbers::pi_v<float> * r2;
    b2Vec2 moment = area * centre;
    for (const HalfPlane& plane : planes) {
        // The cap beyond the line lies where the distance along the normal from the centre
        // passes t.
        const float t = -plane.Outside(centre);
        if (t >= radius) continue;
        if (t <= -radius) return {};
        const float half = std::sqrt(r2 - t * t);
        const float cap = r2 * platform::FloatMath::Acos(t / radius) - t * half;
        if (!(cap > 0.0f)) continue;  // a sliver rounding lost
        const float reach = 2.0f * half * half * half / (3.0f * cap);
        area -= cap;
        moment -= cap * (centre + reach * plane.normal);
    }
    // What rounding leaves of a circle wholly cut away is no area to push on.
    if (!(area > 1e-6f * r2)) return {};
    return {area, (1.0f / area) * moment};
}

}  // namespace box2d
