// Transforms: local and world values through a chain of parents, re-parenting, rotation about
// the view axis and its interpolation.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/engine/EngineFixture.h"

namespace {

using enginetest::EngineTest;
using enginetest::Near;
using enginetest::SameHeading;
using platform::Quaternion;
using platform::SceneObject;
using platform::Transform;
using platform::Vector3;

Quaternion Turn(float degrees) {
    return Quaternion::AboutViewAxis(degrees);
}

using TransformTest = EngineTest;

TEST_F(TransformTest, WorldValuesComposeThroughTheChainOfParents) {
    Transform& parent = scene().CreateObject("P").transform();
    parent.SetLocalPosition({2.0f, 1.0f, 0.0f});
    parent.SetLocalRotation(Turn(90.0f));
    parent.SetLocalScale({2.0f, 2.0f, 1.0f});
    Transform& child = scene().CreateObject("C", &parent).transform();
    child.SetLocalPosition({1.0f, 0.0f, 0.0f});
    child.SetLocalRotation(Turn(45.0f));
    child.SetLocalScale({3.0f, 3.0f, 1.0f});
    Transform& grandchild = scene().CreateObject("G", &child).transform();
    grandchild.SetLocalPosition({0.0f, 1.0f, 0.0f});

    // Parent: scale 2 then a quarter turn, so local x points up the screen at twice the length.
    EXPECT_TRUE(Near(child.position(), {2.0f, 3.0f, 0.0f}));
    EXPECT_TRUE(SameHeading(child.rotation(), 135.0f));
    EXPECT_TRUE(Near(child.lossyScale(), {6.0f, 6.0f, 1.0f}));
    // Grandchild: (0, 1) scaled by 3 and turned 45 in the child, then through the parent.
    const float d = 3.0f * 0.70710678f;
    const Vector3 inParent{1.0f - d, d, 0.0f};
    const Vector3 world{2.0f - 2.0f * inParent.y, 1.0f + 2.0f * inParent.x, 0.0f};
    EXPECT_TRUE(Near(grandchild.position(), world));
    EXPECT_TRUE(Near(child.TransformPoint({0.0f, 1.0f, 0.0f}), world));
    EXPECT_TRUE(Near(child.InverseTransformPoint(world), {0.0f, 1.0f, 0.0f}));
    EXPECT_TRUE(Near(grandchild.localPosition(), {0.0f, 1.0f, 0.0f}));

    // Setting world values writes the local values that produce them.
    child.SetPosition({3.0f, 1.0f, 0.0f});
    EXPECT_TRUE(Near(child.localPosition(), {0.0f, -0.5f, 0.0f}));
    EXPECT_TRUE(Near(child.position(), {3.0f, 1.0f, 0.0f}));
    child.SetRotation(Turn(10.0f));
    EXPECT_TRUE(SameHeading(child.localRotation(), -80.0f));
    EXPECT_TRUE(SameHeading(grandchild.rotation(), 10.0f));
}

struct ReparentCase {
    const char* name;
    bool worldPositionStays;
    Vector3 localPosition;
    float localDegrees;
    Vector3 localScale;
    Vector3 position;
    float degrees;
    Vector3 lossyScale;
    friend void PrintTo(const ReparentCase& c, std::ostream* out) { *out << c.name; }
};

class ReparentTest : public EngineTest, public ::testing::WithParamInterface<ReparentCase> {};

TEST_P(ReparentTest, KeepsEitherTheWorldOrTheLocalValues) {
    const ReparentCase& c = GetParam();
    Transform& parent = scene().CreateObject("P").transform();
    parent.SetLocalPosition({1.0f, 2.0f, 0.0f});
    parent.SetLocalRotation(Turn(90.0f));
    parent.SetLocalScale({2.0f, 2.0f, 2.0f});
    Transform& mover = scene().CreateObject("M").transform();
    mover.SetLocalPosition({5.0f, 5.0f, 0.0f});
    mover.SetLocalRotation(Turn(30.0f));

    mover.SetParent(&parent, c.worldPositionStays);
    EXPECT_EQ(mover.parent(), &parent);
    ASSERT_EQ(parent.childCount(), 1u);
    EXPECT_EQ(&parent.GetChild(0), &mover);
    EXPECT_TRUE(mover.IsChildOf(parent));
    EXPECT_TRUE(Near(mover.localPosition(), c.localPosition));
    EXPECT_TRUE(SameHeading(mover.localRotation(), c.localDegrees));
    EXPECT_TRUE(Near(mover.localScale(), c.localScale));
    EXPECT_TRUE(Near(mover.position(), c.position));
    EXPECT_TRUE(SameHeading(mover.rotation(), c.degrees));
    EXPECT_TRUE(Near(mover.lossyScale(), c.lossyScale));

    // Back to a root with the world values kept; a parent cannot move below its own child.
    mover.SetParent(nullptr, true);
    EXPECT_EQ(parent.childCount(), 0u);
    EXPECT_TRUE(Near(mover.localPosition(), c.position));
    EXPECT_TRUE(SameHeading(mover.localRotation(), c.degrees));
    EXPECT_TRUE(Near(mover.localScale(), c.lossyScale));
    mover.SetParent(&parent);
    parent.SetParent(&mover);
    EXPECT_EQ(parent.parent(), nullptr);
    EXPECT_FALSE(parent.IsChildOf(mover));
}

INSTANTIATE_TEST_SUITE_P(Transform, ReparentTest,
                         ::testing::Values(ReparentCase{"WorldValuesStay",
                                                        true,
                                                        {1.5f, -2.0f, 0.0f},
                                                        -60.0f,
                                                        {0.5f, 0.5f, 0.5f},
                                                        {5.0f, 5.0f, 0.0f},
                                                        30.0f,
                                                        {1.0f, 1.0f, 1.0f}},
                                           ReparentCase{"LocalValuesStay",
                                                        false,
                                                        {5.0f, 5.0f, 0.0f},
                                                        30.0f,
                                                        {1.0f, 1.0f, 1.0f},
                                                        {-9.0f, 12.0f, 0.0f},
                                                        120.0f,
                                                        {2.0f, 2.0f, 2.0f}}),
                         [](const ::testing::TestParamInfo<ReparentCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(Quaternion, HeadingAboutTheViewAxisIsReportedBetweenMinus180And180) {
    struct Case {
        float turn;
        float heading;
    };
    for (const Case c :
         {Case{0.0f, 0.0f}, Case{30.0f, 30.0f}, Case{90.0f, 90.0f}, Case{-90.0f, -90.0f},
          Case{179.5f, 179.5f}, Case{-179.5f, -179.5f}, Case{180.0f, 180.0f}, Case{-180.0f, 180.0f},
          Case{270.0f, -90.0f}, Case{-270.0f, 90.0f}, Case{450.0f, 90.0f}}) {
        SCOPED_TRACE(c.turn);
        const float heading = Turn(c.turn).ViewAxisDegrees();
        EXPECT_GT(heading, -180.0f);
        EXPECT_LE(heading, 180.0f);
        EXPECT_NEAR(heading, c.heading, 1e-3f);
    }
    EXPECT_EQ(Quaternion::identity(), Quaternion());
    EXPECT_TRUE(SameHeading(Turn(50.0f) * Turn(-20.0f), 30.0f));
    EXPECT_TRUE(SameHeading(Turn(50.0f).Inverse(), -50.0f));
    EXPECT_NEAR(Quaternion::Angle(Turn(-170.0f), Turn(170.0f)), 20.0f, 1e-2f);
}

TEST_F(TransformTest, UpTurnsWithTheWorldRotation) {
    struct Case {
        float parentDegrees;
        float childDegrees;
        Vector3 up;
    };
    Transform& parent = scene().CreateObject("P").transform();
    Transform& child = scene().CreateObject("C", &parent).transform();
    for (const Case c :
         {Case{0.0f, 0.0f, {0.0f, 1.0f, 0.0f}}, Case{0.0f, 90.0f, {-1.0f, 0.0f, 0.0f}},
          Case{0.0f, -90.0f, {1.0f, 0.0f, 0.0f}}, Case{90.0f, 90.0f, {0.0f, -1.0f, 0.0f}},
          Case{45.0f, 45.0f, {-1.0f, 0.0f, 0.0f}}, Case{-30.0f, 0.0f, {0.5f, 0.8660254f, 0.0f}}}) {
        SCOPED_TRACE(testing::Message() << c.parentDegrees << " + " << c.childDegrees);
        parent.SetLocalRotation(Turn(c.parentDegrees));
        child.SetLocalRotation(Turn(c.childDegrees));
        EXPECT_TRUE(Near(child.up(), c.up));
    }
}

TEST(Quaternion, SlerpTakesTheShorterArcAndClampsT) {
    struct Case {
        float from;
        float to;
        float t;
        float heading;
    };
    for (const Case c : {Case{-170.0f, 170.0f, 0.5f, 180.0f}, Case{-170.0f, 170.0f, 0.25f, -175.0f},
                         Case{-170.0f, 170.0f, 0.75f, 175.0f}, Case{170.0f, -170.0f, 0.5f, 180.0f},
                         Case{-170.0f, 170.0f, 2.0f, 170.0f}, Case{-170.0f, 170.0f, -1.0f, -170.0f},
                         Case{10.0f, 50.0f, 0.5f, 30.0f}, Case{10.0f, 50.0f, 0.0f, 10.0f},
                         Case{10.0f, 50.0f, 1.0f, 50.0f}, Case{0.0f, 0.01f, 0.5f, 0.005f}}) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " at " << c.t);
        const Quaternion q = Quaternion::Slerp(Turn(c.from), Turn(c.to), c.t);
        EXPECT_TRUE(SameHeading(q, c.heading));
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    // Stepping toward a target, as a turning object does each frame, closes in along that arc.
    Quaternion q = Turn(-170.0f);
    for (int i = 0; i < 20; ++i) {
        q = Quaternion::Slerp(q, Turn(170.0f), 0.5f);
        const float heading = q.ViewAxisDegrees();
        EXPECT_TRUE(heading <= -170.0f || heading >= 170.0f) << heading;
    }
    EXPECT_TRUE(SameHeading(q, 170.0f));
}

}  // namespace
