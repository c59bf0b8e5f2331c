// How the Box2D world keeps its bodies and colliders in step with the scene: fixtures go and come
// back with their body, a collider belongs to the nearest body above it wherever its object is
// moved, a collider's shape follows its object's scale and its pose on a parent's body, a body
// leaving from the middle of the list leaves the others as they were, and a sleeping body wakes
// when the game moves it or what it rests on.

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <ostream>
#include <vector>

#include "backends/headless/HeadlessPlatform.h"
#include "engine/BoxCollider2DImpl.h"
#include "engine/CircleCollider2DImpl.h"
#include "engine/Engine.h"
#include "engine/Rigidbody2DImpl.h"
#include "platform/host/Scene.h"

namespace {

using platform::Quaternion;
using platform::SceneObject;
using platform::Vector2;
using platform::Vector3;

// An empty world on the headless engine; what a test builds goes in through Build.
struct World {
    headless::HeadlessPlatform platform;
    engine::Engine engine{platform.backends()};

    platform::Scene& scene() { return engine.scene(); }
    box2d::Box2DPhysics& physics() { return platform.physics; }
    const b2World& b2() { return platform.physics.world(); }

    SceneObject& Object(const char* name, Vector3 at, SceneObject* parent = nullptr) {
        SceneObject& object = scene().CreateObject(name, parent != nullptr ? &parent->transform() : nullptr);
        object.transform().SetLocalPosition(at);
        return object;
    }
    // A body that stays where it is put unless something pushes it.
    engine::Rigidbody2DImpl& Body(SceneObject& object) {
        auto& body = object.AddComponent<engine::Rigidbody2DImpl>();
        body.useAutoMass = true;
        body.gravityScale = 0.0f;
        return body;
    }
    engine::BoxCollider2DImpl& Box(SceneObject& object, Vector2 size) {
        auto& box = object.AddComponent<engine::BoxCollider2DImpl>();
        box.size = size;
        return box;
    }
};

int FixtureCount(const b2World& world) {
    int count = 0;
    for (const b2Body* b = world.GetBodyList(); b != nullptr; b = b->GetNext())
        for (const b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) ++count;
    return count;
}

// The Box2D body standing at `at`: the tests keep their bodies apart.
const b2Body* BodyAt(const b2World& world, Vector2 at) {
    for (const b2Body* b = world.GetBodyList(); b != nullptr; b = b->GetNext())
        if (std::abs(b->GetPosition().x - at.x) < 1e-4f && std::abs(b->GetPosition().y - at.y) < 1e-4f)
            return b;
    return nullptr;
}

// A fixture's extent in its body's frame.
struct Extent {
    Vector2 centre;
    Vector2 half;
};

Extent ExtentOf(const b2Fixture& fixture) {
    const b2Shape& shape = *fixture.GetShape();
    if (shape.GetType() == b2Shape::e_circle) {
        const auto& circle = static_cast<const b2CircleShape&>(shape);
        return {{circle.m_p.x, circle.m_p.y}, {circle.m_radius, circle.m_radius}};
    }
    const auto& polygon = static_cast<const b2PolygonShape&>(shape);
    b2Vec2 low = polygon.m_vertices[0];
    b2Vec2 high = low;
    for (int i = 1; i < polygon.m_count; ++i) {
        low = b2Min(low, polygon.m_vertices[i]);
        high = b2Max(high, polygon.m_vertices[i]);
    }
    return {{0.5f * (low.x + high.x), 0.5f * (low.y + high.y)},
            {0.5f * (high.x - low.x), 0.5f * (high.y - low.y)}};
}

// Box2D 2.4 hands out a fixture's user data only through a non-const call.
std::uintptr_t& Mark(const b2Fixture& fixture) {
    return const_cast<b2Fixture&>(fixture).GetUserData().pointer;
}

::testing::AssertionResult Near(Vector2 actual, Vector2 expected) {
    if (std::abs(actual.x - expected.x) < 1e-4f && std::abs(actual.y - expected.y) < 1e-4f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", " << expected.y << ")";
}

// A box asleep on a ledge falls when the game moves the ledge from under it, and falls back when
// the game lifts it off the floor: Box2D alone would leave it hanging where it slept. Asleep, it
// stays where it lies in the world when the object holding it moves.
TEST(BodyBookkeeping, ASleepingBodyFallsWhenTheGameMovesItOrWhatItRestsOn) {
    World w;
    SceneObject* ledge = nullptr;
    SceneObject* holder = nullptr;
    SceneObject* box = nullptr;
    w.engine.Load([&](platform::Scene&) {
        w.Box(w.Object("Floor", {0.0f, -10.0f, 0.0f}), {20.0f, 1.0f});
        ledge = &w.Object("Ledge", {0.0f, 0.0f, 0.0f});
        w.Box(*ledge, {4.0f, 1.0f});
        holder = &w.Object("Holder", {0.0f, 0.0f, 0.0f});
        box = &w.Object("Box", {0.0f, 1.0f, 0.0f}, holder);
        w.Body(*box).gravityScale = 1.0f;
        w.Box(*box, {1.0f, 1.0f});
    });
    const auto asleep = [&] {
        const b2Body* b = BodyAt(w.b2(), box->transform().position().xy());
        return b != nullptr && !b->IsAwake();
    };
    w.engine.RunFrames(3 * 60);
    ASSERT_TRUE(asleep()) << "at rest on the ledge";
    ledge->transform().SetPosition({10.0f, 0.0f, 0.0f});
    w.engine.RunFrames(3 * 60);
    EXPECT_NEAR(box->transform().position().y, -9.0f, 0.05f) << "not on the floor";
    ASSERT_TRUE(asleep()) << "at rest on the floor";
    box->transform().SetPosition({0.0f, -5.0f, 0.0f});
    w.engine.RunFrames(3 * 60);
    EXPECT_NEAR(box->transform().position().y, -9.0f, 0.05f) << "hangs where it was put";
    ASSERT_TRUE(asleep());
    const Vector3 lying = box->transform().position();
    holder->transform().SetPosition({5.0f, 2.0f, 0.0f});
    w.engine.RunFrames(2);
    EXPECT_TRUE(Near(box->transform().position().xy(), lying.xy())) << "rode along with its holder";
}

TEST(BodyBookkeeping, ABodyAddedAndRemovedManyTimesLeavesNoFixturesBehind) {
    World w;
    engine::Rigidbody2DImpl* body = nullptr;
    SceneObject* holder = nullptr;
    w.engine.Load([&](platform::Scene&) {
        w.Box(w.Object("Wall", {0.0f, -5.0f, 0.0f}), {10.0f, 1.0f});
        holder = &w.Object("Holder", {0.0f, 0.0f, 0.0f});
        body = &w.Body(*holder);
        w.Box(*holder, {1.0f, 1.0f});
        w.Box(w.Object("Arm", {1.0f, 0.0f, 0.0f}, holder), {0.5f, 0.5f});
    });
    w.engine.Frame();
    // The wall on a static body of its own, the holder's body with both its shapes.
    ASSERT_EQ(FixtureCount(w.b2()), 3);
    ASSERT_EQ(w.b2().GetBodyCount(), 2);

    for (int round = 0; round < 50; ++round) {
        // Without the body, each of its colliders stands on a static body of its own.
        w.physics().Remove(*body);
        EXPECT_EQ(FixtureCount(w.b2()), 3);
        EXPECT_EQ(w.b2().GetBodyCount(), 3);
        w.engine.Frame();
        w.physics().Add(*body);
        EXPECT_EQ(FixtureCount(w.b2()), 3);
        EXPECT_EQ(w.b2().GetBodyCount(), 2);
        EXPECT_EQ(body->mass, 1.25f) << "both shapes' area at density 1, counted once";
        // A hidden object takes its body and its colliders out of the world.
        holder->SetActive(false);
        EXPECT_EQ(FixtureCount(w.b2()), 1);
        EXPECT_EQ(w.b2().GetBodyCount(), 1);
        w.engine.Frame();
        holder->SetActive(true);
        w.engine.Frame();
        ASSERT_EQ(FixtureCount(w.b2()), 3) << "round " << round;
        ASSERT_EQ(w.b2().GetBodyCount(), 2) << "round " << round;
    }
    EXPECT_EQ(w.physics().bodyCount(), 1u);
    EXPECT_EQ(w.physics().colliderCount(), 3u);
}

TEST(BodyBookkeeping, AColliderMovedUnderAnotherParentBelongsToTheNearestBodyAboveIt) {
    World w;
    SceneObject* left = nullptr;
    SceneObject* right = nullptr;
    SceneObject* piece = nullptr;
    engine::Rigidbody2DImpl* leftBody = nullptr;
    engine::Rigidbody2DImpl* rightBody = nullptr;
    w.engine.Load([&](platform::Scene&) {
        left = &w.Object("Left", {-3.0f, 0.0f, 0.0f});
        leftBody = &w.Body(*left);
        w.Box(*left, {1.0f, 1.0f});
        right = &w.Object("Right", {3.0f, 0.0f, 0.0f});
        rightBody = &w.Body(*right);
        w.Box(*right, {1.0f, 1.0f});
        piece = &w.Object("Piece", {-3.0f, 2.0f, 0.0f});
        piece->transform().SetParent(&left->transform());
        w.Box(*piece, {1.0f, 2.0f});
    });
    w.engine.Frame();
    ASSERT_EQ(leftBody->mass, 3.0f);
    ASSERT_EQ(rightBody->mass, 1.0f);

    piece->transform().SetParent(&right->transform());
    w.engine.Frame();
    EXPECT_EQ(leftBody->mass, 1.0f);
    EXPECT_EQ(rightBody->mass, 3.0f);
    const b2Body* onRight = BodyAt(w.b2(), {3.0f, 0.0f});
    ASSERT_NE(onRight, nullptr);
    // The newest fixture comes first; it kept its world place, now 6 to the left of its body.
    EXPECT_TRUE(Near(ExtentOf(*onRight->GetFixtureList()).centre, {-6.0f, 2.0f}));

    // With no body above it, it stands still where it is.
    piece->transform().SetParent(nullptr);
    w.engine.Frame();
    EXPECT_EQ(rightBody->mass, 1.0f);
    const b2Body* standing = BodyAt(w.b2(), {-3.0f, 2.0f});
    ASSERT_NE(standing, nullptr);
    EXPECT_EQ(standing->GetType(), b2_staticBody);
    EXPECT_EQ(FixtureCount(w.b2()), 3);

    piece->transform().SetParent(&left->transform());
    w.engine.Frame();
    EXPECT_EQ(leftBody->mass, 3.0f);
    EXPECT_EQ(w.b2().GetBodyCount(), 2) << "the static body it stood on is gone";
}

struct ScaleCase {
    const char* name;
    bool circle;
    Vector2 size;  // a box's size; a circle's radius in x
    Vector2 offset;
    Vector3 parentScale;
    Vector3 scale;
    bool onBody;  // else it stands on a static body of its own
    Extent expected;
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.name;
}

class ScaledColliderTest : public ::testing::TestWithParam<ScaleCase> {};

// Built at scale 1, then scaled: the fixture is rebuilt to the object's world scale.
TEST_P(ScaledColliderTest, TakesItsObjectsWorldScale) {
    const ScaleCase& c = GetParam();
    World w;
    SceneObject* object = nullptr;
    w.engine.Load([&](platform::Scene&) {
        SceneObject& parent = w.Object("Parent", {2.0f, 1.0f, 0.0f});
        object = &w.Object("Object", {}, &parent);
        if (c.onBody) w.Body(*object);
        platform::Collider2D* collider = nullptr;
        if (c.circle) {
            auto& circle = object->AddComponent<engine::CircleCollider2DImpl>();
            circle.radius = c.size.x;
            collider = &circle;
        } else {
            collider = &w.Box(*object, c.size);
        }
        collider->offset = c.offset;
    });
    w.engine.Frame();
    const b2Body* body = BodyAt(w.b2(), {2.0f, 1.0f});
    ASSERT_NE(body, nullptr);
    const Vector2 unscaled = c.circle ? Vector2{c.size.x, c.size.x} : c.size * 0.5f;
    EXPECT_TRUE(Near(ExtentOf(*body->GetFixtureList()).half, unscaled));

    object->transform().parent()->SetLocalScale(c.parentScale);
    object->transform().SetLocalScale(c.scale);
    w.engine.Frame();
    body = BodyAt(w.b2(), {2.0f, 1.0f});
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->GetFixtureList(), nullptr);
    EXPECT_EQ(body->GetFixtureList()->GetNext(), nullptr) << "the old fixture is gone";
    const Extent extent = ExtentOf(*body->GetFixtureList());
    EXPECT_TRUE(Near(extent.centre, c.expected.centre)) << "centre";
    EXPECT_TRUE(Near(extent.half, c.expected.half)) << "half size";
}

// Offsets and sizes in the object's frame; what the fixture is in its body's frame. A circle's
// radius is its size's x.
const ScaleCase kScaleCases[] = {
    {"Box", false, {1, 2}, {0.5f, 0}, {1, 1, 1}, {2, 3, 1}, true, {{1, 0}, {1, 3}}},
    {"BoxOnAScaledParent", false, {1, 1}, {0, 1}, {2, 2, 1}, {1.5f, 1, 1}, true, {{0, 2}, {1.5f, 1}}},
    {"StandingBox", false, {1, 1}, {1, 0}, {1, 1, 1}, {3, 2, 1}, false, {{3, 0}, {1.5f, 1}}},
    // A circle stays round, as large as the object's longer side.
    {"Circle", true, {0.5f, 0}, {0, 1}, {1, 1, 1}, {2, 0.5f, 1}, true, {{0, 0.5f}, {1, 1}}},
    // A mirrored object mirrors the offset; the size stays positive.
    {"MirroredBox", false, {1, 1}, {1, 0.5f}, {1, 1, 1}, {-2, 1, 1}, true, {{-2, 0.5f}, {1, 0.5f}}},
    {"MirroredCircle", true, {0.5f, 0}, {1, 1}, {1, 1, 1}, {1, -3, 1}, true, {{1, -3}, {1.5f, 1.5f}}},
};

INSTANTIATE_TEST_SUITE_P(BodyBookkeeping, ScaledColliderTest, ::testing::ValuesIn(kScaleCases),
                         [](const ::testing::TestParamInfo<ScaleCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(BodyBookkeeping, AColliderOnAChildFollowsTheChildsPoseButNotItsBodysTurn) {
    World w;
    SceneObject* cup = nullptr;
    SceneObject* wall = nullptr;
    w.engine.Load([&](platform::Scene&) {
        cup = &w.Object("Cup", {0.3f, -2.7f, 0.0f});
        w.Body(*cup).bodyType = platform::BodyType::Kinematic;
        wall = &w.Object("Wall", {1.0f, 0.0f, 0.0f}, cup);
        w.Box(*wall, {1.0f, 0.5f});
    });
    w.engine.Frame();
    const b2Body* body = BodyAt(w.b2(), {0.3f, -2.7f});
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(Near(ExtentOf(*body->GetFixtureList()).centre, {1.0f, 0.0f}));

    wall->transform().SetLocalPosition({2.0f, 1.0f, 0.0f});
    wall->transform().SetLocalRotation(Quaternion::AboutViewAxis(90.0f));
    w.engine.Frame();
    ASSERT_NE(body->GetFixtureList(), nullptr);
    EXPECT_EQ(body->GetFixtureList()->GetNext(), nullptr);
    Extent extent = ExtentOf(*body->GetFixtureList());
    EXPECT_TRUE(Near(extent.centre, {2.0f, 1.0f}));
    EXPECT_TRUE(Near(extent.half, {0.25f, 0.5f})) << "turned a quarter";

    // The body turning carries the fixture: it is not rebuilt, or every contact on it would
    // start again each frame. A rebuilt fixture may take the old one's memory, so the test marks
    // this one.
    constexpr std::uintptr_t kMark = 0x7ea;
    Mark(*body->GetFixtureList()) = kMark;
    for (int frame = 1; frame <= 30; ++frame) {
        cup->transform().SetLocalRotation(
            Quaternion::AboutViewAxis(2.9f * static_cast<float>(frame) + 0.37f));
        w.engine.Frame();
        ASSERT_EQ(Mark(*body->GetFixtureList()), kMark) << "rebuilt at frame " << frame;
    }
    EXPECT_NEAR(body->GetAngle() * 180.0f / std::numbers::pi_v<float>, 87.37f, 0.01f);
    extent = ExtentOf(*body->GetFixtureList());
    EXPECT_TRUE(Near(extent.centre, {2.0f, 1.0f}));
}

// Three bodies falling side by side, far apart; the middle one's object may be hidden at frame 10.
std::vector<float> OuterBodiesAfterFalling(bool middleLeaves, bool middleAtAll) {
    World w;
    std::vector<engine::Rigidbody2DImpl*> bodies;
    std::vector<engine::BoxCollider2DImpl*> boxes;
    SceneObject* middle = nullptr;
    w.engine.Load([&](platform::Scene&) {
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && !middleAtAll) continue;
            SceneObject& object = w.Object("Falling", {-10.0f + 10.0f * static_cast<float>(i), 0.0f, 0.0f});
            if (i == 1) middle = &object;
            auto& body = w.Body(object);
            body.gravityScale = 1.0f;
            body.velocity = {1.0f - static_cast<float>(i), 2.0f};
            body.angularVelocity = 45.0f * static_cast<float>(i + 1);
            bodies.push_back(&body);
            boxes.push_back(&w.Box(object, {1.0f, 0.5f}));
        }
    });
    engine::Rigidbody2DImpl& first = *bodies.front();
    engine::Rigidbody2DImpl& last = *bodies.back();
    engine::BoxCollider2DImpl& lastBox = *boxes.back();
    w.engine.RunFrames(10);
    if (middleLeaves) middle->SetActive(false);
    w.engine.RunFrames(10);
    // The game's own changes still reach the right bodies.
    last.velocity = {3.0f, 0.0f};
    lastBox.size = {2.0f, 0.5f};
    w.engine.RunFrames(10);
    std::vector<float> out;
    for (const engine::Rigidbody2DImpl* body : {&first, &last}) {
        const Vector3 p = body->transform().position();
        const Quaternion q = body->transform().rotation();
        out.insert(out.end(), {p.x, p.y, q.z, q.w, body->velocity.x, body->velocity.y, body->angularVelocity,
                               body->mass});
    }
    return out;
}

TEST(BodyBookkeeping, ABodyLeavingFromTheMiddleLeavesTheOthersAsTheyWere) {
    const std::vector<float> left = OuterBodiesAfterFalling(true, true);
    const std::vector<float> never = OuterBodiesAfterFalling(false, false);
    ASSERT_EQ(left.size(), never.size());
    EXPECT_EQ(std::memcmp(left.data(), never.data(), left.size() * sizeof(float)), 0);
    // The last body took its new velocity and size; the first kept its own.
    EXPECT_EQ(left[4], 1.0f);
    EXPECT_EQ(left[7], 0.5f);
    EXPECT_EQ(left[12], 3.0f);
    EXPECT_EQ(left[15], 1.0f);
}

}  // namespace
