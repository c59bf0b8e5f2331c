// Transforms: local and world values through a chain of parents, re-parenting, rotation about
// the view axis and its interpolation; the cache of world values, which every change above a
// transform must invalidate and which must hold exactly what the chain of parents gives.
#include <gtest/gtest.h>

#include <array>
#include <functional>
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

// Positive degrees turn counterclockwise on the screen: Turn(90) takes the up direction (0, 1) to
// (-1, 0).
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
    // Turns add along the chain, 90 + 45. Scales multiply component by component, 2 * 3 = 6, with
    // z left at 1.
    EXPECT_TRUE(SameHeading(child.rotation(), 135.0f));
    EXPECT_TRUE(Near(child.lossyScale(), {6.0f, 6.0f, 1.0f}));
    // Grandchild: (0, 1) scaled by 3 and turned 45 in the child, then through the parent.
    const float d = 3.0f * 0.70710678f;
    // (0, 1) scaled by 3 is (0, 3); turned by 45 it is (-d, d), with d about 2.121; the child's
    // own offset (1, 0) then gives about (-1.121, 2.121).
    const Vector3 inParent{1.0f - d, d, 0.0f};
    // The parent's quarter turn takes (x, y) to (-y, x). With its scale of 2 and its offset (2,
    // 1), the point lands near (-2.243, -1.243).
    const Vector3 world{2.0f - 2.0f * inParent.y, 1.0f + 2.0f * inParent.x, 0.0f};
    EXPECT_TRUE(Near(grandchild.position(), world));
    // The grandchild's position is its local point taken through the child, so TransformPoint has
    // to give the same world point, and the inverse has to lead back to (0, 1).
    EXPECT_TRUE(Near(child.TransformPoint({0.0f, 1.0f, 0.0f}), world));
    EXPECT_TRUE(Near(child.InverseTransformPoint(world), {0.0f, 1.0f, 0.0f}));
    EXPECT_TRUE(Near(grandchild.localPosition(), {0.0f, 1.0f, 0.0f}));

    // Setting world values writes the local values that produce them.
    child.SetPosition({3.0f, 1.0f, 0.0f});
    // Undoes the parent in reverse order: (3, 1) less (2, 1) is (1, 0), turned back by 90 it is
    // (0, -1), and divided by 2 it is (0, -0.5).
    EXPECT_TRUE(Near(child.localPosition(), {0.0f, -0.5f, 0.0f}));
    EXPECT_TRUE(Near(child.position(), {3.0f, 1.0f, 0.0f}));
    child.SetRotation(Turn(10.0f));
    // 10 in the world less the parent's 90 leaves -80. The grandchild has no turn of its own, so
    // its world heading follows the child's to 10.
    EXPECT_TRUE(SameHeading(child.localRotation(), -80.0f));
    EXPECT_TRUE(SameHeading(grandchild.rotation(), 10.0f));
}

// The expected state of the moved transform right after SetParent: the first three values after
// the flag are local, the last three are the same state seen in the world.
struct ReparentCase {
    const char* name;
    bool worldPositionStays;
    Vector3 localPosition;
    float localDegrees;
    Vector3 localScale;
    Vector3 position;
    float degrees;
    Vector3 lossyScale;
    // GoogleTest finds this overload by argument lookup and prints the case's name where it would
    // otherwise dump the bytes of the struct.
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

    // Until here the mover is a root, so its local values are also its world values: (5, 5), 30
    // degrees, scale 1. The flag decides which of the two readings survives the move.
    mover.SetParent(&parent, c.worldPositionStays);
    EXPECT_EQ(mover.parent(), &parent);
    // An ASSERT, because GetChild(0) on the next line needs a child to be there.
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
    // For a root, local and world values are the same thing, so the world values expected under
    // the parent must now turn up as the local ones, in both cases.
    EXPECT_TRUE(Near(mover.localPosition(), c.position));
    EXPECT_TRUE(SameHeading(mover.localRotation(), c.degrees));
    EXPECT_TRUE(Near(mover.localScale(), c.lossyScale));
    mover.SetParent(&parent);
    // The request would close a loop. It has to be ignored and leave the parent a root, since a
    // walk up through parent() ends only at a null parent.
    parent.SetParent(&mover);
    EXPECT_EQ(parent.parent(), nullptr);
    EXPECT_FALSE(parent.IsChildOf(mover));
}

// World values kept: (5, 5) less (1, 2) is (4, 3), turned back by 90 it is (3, -4), halved (1.5,
// -2); the heading is 30 - 90 and the scale 1 / 2. Local values kept: (5, 5) doubled is (10, 10),
// turned (-10, 10), moved by (1, 2) it is (-9, 12); the heading is 30 + 90.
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
                             // The case name becomes part of the test's name, so it has to be
                             // unique within the suite and free of spaces and punctuation.
                             return std::string(param.param.name);
                         });

// The world values as the chain of parents gives them, computed the way the transform computed
// them before it kept them: the cached values must be these, to the last bit.
Vector3 ChainPosition(const Transform& t) {
    // Takes a single step and leaves all that lies above the parent to its TransformPoint; the two
    // functions below walk the whole chain themselves.
    return t.parent() != nullptr ? t.parent()->TransformPoint(t.localPosition()) : t.localPosition();
}
Quaternion ChainRotation(const Transform& t) {
    Quaternion r = t.localRotation();
    // Each ancestor multiplies from the left, nearest first: root * (middle * leaf). Float
    // products depend on their grouping, so multiplying from the root down could differ in the
    // last bits and break the exact comparison.
    for (const Transform* p = t.parent(); p != nullptr; p = p->parent()) r = p->localRotation() * r;
    return r;
}
Vector3 ChainScale(const Transform& t) {
    Vector3 s = t.localScale();
    // Turns play no part here, only the local scales. For the leaf of the cache test: (1, 1, 1) by
    // (0.5, 1.5, 1) by (2, 2, 1) gives (1, 3, 1).
    for (const Transform* p = t.parent(); p != nullptr; p = p->parent()) s = s.Scaled(p->localScale());
    return s;
}

::testing::AssertionResult MatchesChain(const Transform& t) {
    // The transform's own answers are taken before any chain value is computed, so that the
    // parents' values read for the chain cannot influence them.
    const Vector3 p = t.position();
    const Quaternion r = t.rotation();
    const Vector3 s = t.lossyScale();
    const Vector3 up = t.up();
    // Compared with == and not with Near: a small tolerance would hide a kept value that was
    // computed in another order.
    if (p == ChainPosition(t) && r == ChainRotation(t) && s == ChainScale(t) &&
        up == ChainRotation(t) * Vector3::up())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << t.gameObject().name() << ": position (" << p.x << ", " << p.y << "), heading "
           << r.ViewAxisDegrees() << ", scale (" << s.x << ", " << s.y << ") differ from the chain's";
}

// One way of altering the tree, held as a function so that the same check before and after it can
// run over every kind of change.
struct CacheCase {
    const char* name;
    // Changes one thing about the tree root -> middle -> leaf, beside the root `other`.
    std::function<void(Transform& root, Transform& middle, Transform& leaf, Transform& other)> change;
    friend void PrintTo(const CacheCase& c, std::ostream* out) { *out << c.name; }
};

class TransformCacheTest : public EngineTest, public ::testing::WithParamInterface<CacheCase> {};

TEST_P(TransformCacheTest, AChangeAboveATransformReachesItsWorldValues) {
    Transform& root = scene().CreateObject("Root").transform();
    root.SetLocalPosition({1.0f, 2.0f, 0.0f});
    root.SetLocalRotation(Turn(30.0f));
    root.SetLocalScale({2.0f, 2.0f, 1.0f});
    Transform& middle = scene().CreateObject("Middle", &root).transform();
    middle.SetLocalPosition({0.5f, -1.0f, 0.0f});
    middle.SetLocalRotation(Turn(-50.0f));
    middle.SetLocalScale({0.5f, 1.5f, 1.0f});
    Transform& leaf = scene().CreateObject("Leaf", &middle).transform();
    // Away from its parent's origin, so that a turn or a scale above moves it too, not only a
    // shift.
    leaf.SetLocalPosition({0.25f, 3.0f, 0.0f});
    leaf.SetLocalRotation(Turn(10.0f));
    Transform& other = scene().CreateObject("Other").transform();
    other.SetLocalPosition({-4.0f, 1.0f, 0.0f});
    other.SetLocalRotation(Turn(120.0f));
    // Uneven on purpose. When the middle moves under this root with its world values kept, the
    // leaf's offset still passes through this scale after the middle's turn, so the leaf ends up
    // elsewhere.
    other.SetLocalScale({1.5f, 0.75f, 1.0f});

    // Read first, so that the values are kept, then change, then read again.
    for (const Transform* t : {&root, &middle, &leaf, &other}) ASSERT_TRUE(MatchesChain(*t));
    // Guards against a case that changes nothing, which would pass the comparison with the chain
    // trivially. A new case therefore has to move the leaf in the world.
    const Vector3 leafBefore = leaf.position();
    GetParam().change(root, middle, leaf, other);
    EXPECT_NE(leaf.position(), leafBefore);
    // Goes from the leaf upward, against the order of the first reads: the leaf must notice the
    // change by itself, before a check of the middle or the root could bring those up to date.
    for (const Transform* t : {&leaf, &middle, &root, &other}) EXPECT_TRUE(MatchesChain(*t));
}

INSTANTIATE_TEST_SUITE_P(
    Transform, TransformCacheTest,
    ::testing::
        Values(
            CacheCase{"RootMoves",
                      [](Transform& r, Transform&, Transform&, Transform&) {
                          r.SetLocalPosition({3.0f, 0.0f, 0.0f});
                      }},
            CacheCase{"RootMovesInTheWorld",
                      [](Transform& r, Transform&, Transform&, Transform&) {
                          // For a root this means the same as setting the local position, but it
                          // is a separate setter and has to reach the kept values below just as
                          // well.
                          r.SetPosition({-1.0f, 5.0f, 0.0f});
                      }},
            CacheCase{"RootTurns", [](Transform& r, Transform&, Transform&,
                                      Transform&) { r.SetLocalRotation(Turn(75.0f)); }},
            CacheCase{"RootTurnsInTheWorld",
                      [](Transform& r, Transform&, Transform&, Transform&) { r.SetRotation(Turn(-15.0f)); }},
            CacheCase{"RootScales",
                      [](Transform& r, Transform&, Transform&, Transform&) {
                          r.SetLocalScale({3.0f, 0.5f, 1.0f});
                      }},
            CacheCase{"MiddleMoves",
                      [](Transform&, Transform& m, Transform&, Transform&) {
                          // The middle shifts by (-0.5, 1) in the root's space; scaled by 2 and
                          // turned by 30, that moves the leaf by about (-1.87, 1.23).
                          m.SetLocalPosition({0.0f, 0.0f, 0.0f});
                      }},
            CacheCase{"MiddleMovesInTheWorld",
                      [](Transform&, Transform& m, Transform&, Transform&) {
                          // Stored as a local position: (7, 7) less (1, 2) is (6, 5), turned back
                          // by 30 and halved about (3.85, 0.67). The value read later must be what
                          // the chain makes of that rounded local position, not simply the (7, 7)
                          // passed in.
                          m.SetPosition({7.0f, 7.0f, 0.0f});
                      }},
            CacheCase{"MiddleTurns", [](Transform&, Transform& m, Transform&,
                                        Transform&) { m.SetLocalRotation(Turn(90.0f)); }},
            CacheCase{"MiddleTurnsInTheWorld",
                      [](Transform&, Transform& m, Transform&, Transform&) { m.SetRotation(Turn(33.0f)); }},
            CacheCase{
                "MiddleScales",
                [](Transform&, Transform& m, Transform&, Transform&) {
                    // The leaf's offset within the middle goes from (0.125, 4.5) to (0.5, 6),
                    // while the middle's own position and heading stay as they were.
                    m.SetLocalScale({2.0f, 2.0f, 1.0f});
                }},
            CacheCase{"MiddleMovesUnderAnotherKeepingItsWorldValues",
                      [](Transform&, Transform& m, Transform&, Transform& o) { m.SetParent(&o, true); }},
            CacheCase{"MiddleMovesUnderAnotherKeepingItsLocalValues",
                      [](Transform&, Transform& m, Transform&, Transform& o) { m.SetParent(&o, false); }},
            CacheCase{"MiddleBecomesARootKeepingItsLocalValues",
                      [](Transform&, Transform& m, Transform&, Transform&) { m.SetParent(nullptr, false); }},
            CacheCase{"LeafMovesUpToTheRoot",
                      [](Transform& r, Transform&, Transform& l, Transform&) { l.SetParent(&r, false); }},
            CacheCase{"RootMovesUnderAnother",
                      [](Transform& r, Transform&, Transform&, Transform& o) { r.SetParent(&o, false); }},
            CacheCase{"ParentOfTheRootMovesAfterwards",
                      [](Transform& r, Transform&, Transform& l, Transform& o) {
                          r.SetParent(&o, false);
                          (void)l.position();
                          // The read just before filled the leaf's values through the new chain of
                          // four, so this change has to travel three levels down, along links that
                          // did not exist when the values were first kept.
                          o.SetLocalScale({0.25f, 4.0f, 1.0f});
                      }},
            CacheCase{"AReadInBetweenDoesNotHideALaterChange",
                      [](Transform& r, Transform& m, Transform& l, Transform&) {
                          r.SetLocalPosition({-2.0f, -2.0f, 0.0f});
                          (void)m.position();
                          (void)m.rotation();
                          // By now the middle has been read again but the leaf has not, so the two
                          // differ in what is up to date. The change has to get past both states.
                          r.SetLocalRotation(Turn(200.0f));
                          (void)l.lossyScale();
                          // Only the leaf's scale was asked for since the last turn. Reading one
                          // value must not make the others count as current, and this change must
                          // drop the scale again.
                          m.SetLocalScale({1.0f, 1.0f, 1.0f});
                      }},
            CacheCase{"TurnsTwiceWithOnlyPositionsReadInBetween",
                      [](Transform& r, Transform&, Transform& l, Transform&) {
                          r.SetLocalRotation(Turn(60.0f));
                          (void)l.position();
                          // The leaf's position is fresh here, but nobody has asked for its
                          // rotation since the first turn. Skipping the leaf because its rotation
                          // is already out of date would leave the old position in place.
                          r.SetLocalRotation(Turn(-100.0f));
                      }},
            CacheCase{"ScalesTwiceWithOnlyPositionsReadInBetween",
                      [](Transform&, Transform& m, Transform& l, Transform&) {
                          m.SetLocalScale({3.0f, 3.0f, 1.0f});
                          (void)l.position();
                          // The same trap for scale, one level lower: the leaf's position was
                          // renewed after the first change, its scale was not read, and both
                          // depend on this second one.
                          m.SetLocalScale({0.5f, 0.5f, 1.0f});
                      }}),
    [](const ::testing::TestParamInfo<CacheCase>& param) { return std::string(param.param.name); });

// Random edits and reads over a small forest: every value read is the chain's, to the last bit.
TEST_F(TransformTest, RandomEditsAndReadsAgreeWithTheChainToTheLastBit) {
    std::array<Transform*, 8> t{};
    for (std::size_t i = 0; i < t.size(); ++i) {
        // Parents come earlier in the array, so they exist when needed. Two trees result: 0 holds
        // 1 and 2, 1 holds 4, 2 holds 5 and 6; and 3 holds 7.
        Transform* parent = i == 0 || i == 3 ? nullptr : t[(i - 1) / 2];
        t[i] = &scene().CreateObject("T" + std::to_string(i), parent).transform();
    }
    platform::Random& random = scene().random();
    // The integer Range leaves out its upper bound, giving 0 to 7. The 8 has to follow the size of
    // the array.
    auto pick = [&]() -> Transform& { return *t[static_cast<std::size_t>(random.Range(0, 8))]; };
    // A braced list is evaluated from left to right, so x is drawn before y and the sequence of
    // random numbers does not depend on the compiler.
    auto point = [&] { return Vector3{random.Range(-5.0f, 5.0f), random.Range(-5.0f, 5.0f), 0.0f}; };
    for (int step = 0; step < 3000; ++step) {
        Transform& target = pick();
        // Ten equally likely actions: six edits, three reads of a single value and, for 9, a check
        // of everything.
        switch (random.Range(0, 10)) {
            case 0:
                target.SetLocalPosition(point());
                break;
            case 1:
                target.SetLocalRotation(Turn(random.Range(-180.0f, 180.0f)));
                break;
            case 2:
                // Kept well away from zero, because writing a world position or keeping world
                // values under a new parent divides by the scales above.
                target.SetLocalScale({random.Range(0.5f, 2.0f), random.Range(0.5f, 2.0f), 1.0f});
                break;
            case 3:
                target.SetPosition(point());
                break;
            case 4:
                target.SetRotation(Turn(random.Range(-180.0f, 180.0f)));
                break;
            case 5: {
                // One time in four the target becomes a root. Otherwise pick() may return the
                // target itself or something below it, so requests that would close a loop occur
                // here too; if one were accepted, the chain functions would never reach a null
                // parent.
                Transform* parent = random.Range(0, 4) == 0 ? nullptr : &pick();
                target.SetParent(parent, random.Range(0, 2) == 0);
                break;
            }
            // One value at a time, so that the others stay as they were kept.
            case 6:
                // ASSERT stops at the first mismatch, so the step printed is the earliest read
                // that went wrong and not a later consequence.
                ASSERT_EQ(target.position(), ChainPosition(target)) << "at step " << step;
                break;
            case 7:
                ASSERT_EQ(target.rotation(), ChainRotation(target)) << "at step " << step;
                break;
            case 8:
                ASSERT_EQ(target.lossyScale(), ChainScale(target)) << "at step " << step;
                break;
            default:
                ASSERT_TRUE(MatchesChain(target)) << "at step " << step;
                break;
        }
    }
    // Catches values left wrong by the last edits that no random read happened to look at.
    for (const Transform* each : t) EXPECT_TRUE(MatchesChain(*each));
}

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
        // The range is open at -180 and closed at 180, so a half turn has one heading whichever
        // way it was made. Rounding to the wrong side of that seam would miss the expected heading
        // by 360, far beyond the tolerance.
        EXPECT_GT(heading, -180.0f);
        EXPECT_LE(heading, 180.0f);
        EXPECT_NEAR(heading, c.heading, 1e-3f);
    }
    EXPECT_EQ(Quaternion::identity(), Quaternion());
    EXPECT_TRUE(SameHeading(Turn(50.0f) * Turn(-20.0f), 30.0f));
    EXPECT_TRUE(SameHeading(Turn(50.0f).Inverse(), -50.0f));
    // The headings lie 340 apart one way and 20 the other; the angle is the smaller.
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
    // At a summed heading a, up is (-sin a, cos a): for -30 that is (0.5, 0.866). The same two
    // transforms serve all cases, so each new parent turn also has to replace the child's previous
    // world rotation.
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
    // From -170 to 170 the short way is 20 degrees through 180: a quarter of it gives -175, three
    // quarters -185, reported as 175. A t of 2 or -1 stays at the end or the start. The pair 0.01
    // apart covers nearly equal rotations, where the usual formula divides by a sine close to
    // zero.
    for (const Case c : {Case{-170.0f, 170.0f, 0.5f, 180.0f}, Case{-170.0f, 170.0f, 0.25f, -175.0f},
                         Case{-170.0f, 170.0f, 0.75f, 175.0f}, Case{170.0f, -170.0f, 0.5f, 180.0f},
                         Case{-170.0f, 170.0f, 2.0f, 170.0f}, Case{-170.0f, 170.0f, -1.0f, -170.0f},
                         Case{10.0f, 50.0f, 0.5f, 30.0f}, Case{10.0f, 50.0f, 0.0f, 10.0f},
                         Case{10.0f, 50.0f, 1.0f, 50.0f}, Case{0.0f, 0.01f, 0.5f, 0.005f}}) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " at " << c.t);
        const Quaternion q = Quaternion::Slerp(Turn(c.from), Turn(c.to), c.t);
        EXPECT_TRUE(SameHeading(q, c.heading));
        // The dot product with itself is the squared length; a plain blend of the two ends without
        // normalizing would fall short of 1 between them.
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    // Stepping toward a target, as a turning object does each frame, closes in along that arc.
    Quaternion q = Turn(-170.0f);
    for (int i = 0; i < 20; ++i) {
        // Each step halves what is left: -170, 180, 175, 172.5 and so on. After twenty steps about
        // 0.00002 of the 20 degrees remain.
        q = Quaternion::Slerp(q, Turn(170.0f), 0.5f);
        const float heading = q.ViewAxisDegrees();
        // Accepts only the 20 degree wedge around 180. A step along the long way would pass
        // through headings near 0 and fail here, even if the last one were right.
        EXPECT_TRUE(heading <= -170.0f || heading >= 170.0f) << heading;
    }
    EXPECT_TRUE(SameHeading(q, 170.0f));
}

}  // namespace
