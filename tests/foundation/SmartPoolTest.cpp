/*
 * Checks the registry that keeps one pool per template, and the pools that make, place, number and
 * reuse instances. A spawn takes the last returned instance off the pool's stack or makes a new
 * one under the pool's container; a return switches the instance off and stacks it. The fixture
 * places the registry in a fresh scene, and its helpers go through SmartPool::Instance(). Tests
 * then look at the container's children, the inactive stack, the names and the log to see which
 * path was taken.
 */
#include "foundation/SmartPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/Pool.h"
#include "foundation/PoolIdentify.h"
#include "tests/support/HeadlessGame.h"

namespace {

using platform::LogLevel;
using platform::Quaternion;
using platform::Ref;
using platform::SceneObject;
using platform::TemplateRef;
using platform::Vector3;

constexpr float kNear = 1e-5f;

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kNear);
    EXPECT_NEAR(actual.y, expected.y, kNear);
    EXPECT_NEAR(actual.z, expected.z, kNear);
}

// Each call gives a distinct template even for a repeated name, which matters because pools are
// keyed by the template and not by its name. Without a recipe the instances get no components from
// the template.
TemplateRef MakeTemplate(std::string name, platform::Template::Recipe recipe = {}) {
    return std::make_shared<platform::Template>(std::move(name), std::move(recipe));
}

// The game's layout: a "SmartPool" object placed in the scene holds the registry.
class PoolFixture : public ::testing::Test {
protected:
    void SetUp() override {
        game.Load([](platform::Scene& s) { s.CreateObject("SmartPool").AddComponent<SmartPool>(); });
        // A fatal failure in SetUp keeps the test body from running, so pools() can dereference
        // the instance without a check.
        ASSERT_NE(SmartPool::Instance(), nullptr);
    }

    SmartPool& pools() { return *SmartPool::Instance(); }
    Ref<SceneObject> Spawn(const TemplateRef& t, Vector3 at = Vector3::zero()) {
        return pools().Spawn(t, at, Quaternion::identity());
    }
    // GetPool makes a pool for a template that has none, so calling this before the step under
    // test can change what is tested.
    platform::Transform& Container(const TemplateRef& t) { return *pools().GetPool(t)->container; }

    HeadlessGame game;
    TemplateRef topping = MakeTemplate("Topping");
};

// The registry: which pool a template gets and what is done with objects of no pool.
using PoolRegistryTest = PoolFixture;
// One pool's instances: their names, placement and reuse.
using PoolTest = PoolFixture;

TEST_F(PoolRegistryTest, APoolStartsAsAnEmptyContainerUnderTheRegistry) {
    // Moved off the origin so that a container left at local zero would show up at (2, 3, 0) and
    // fail the position check below.
    pools().transform().SetPosition({2.0f, 3.0f, 0.0f});

    std::shared_ptr<Pool> pool = pools().GetPool(topping);

    ASSERT_NE(pool, nullptr);
    ASSERT_TRUE(pool->CheckPoolExist());
    platform::Transform& container = *pool->container;
    EXPECT_EQ(container.gameObject().name(), "Topping_pool");
    EXPECT_EQ(container.parent(), &pools().transform());
    ExpectNear(container.position(), Vector3::zero());
    EXPECT_EQ(container.childCount(), 0u) << "no instance is made before the first spawn";
    EXPECT_EQ(pools().GetPool(topping), pool);
    EXPECT_EQ(pools().pools->size(), 1u);
}

TEST_F(PoolTest, ASpawnIsPlacedActiveAndMarkedWithItsPool) {
    // If the registry's offset leaked into the placement, the spawn asked for at (1, -4, 0) would
    // land at (3, -1, 0).
    pools().transform().SetPosition({2.0f, 3.0f, 0.0f});
    const Quaternion turned = Quaternion::AboutViewAxis(30.0f);

    Ref<SceneObject> pearl = pools().Spawn(topping, {1.0f, -4.0f, 0.0f}, turned);

    ASSERT_TRUE(pearl);
    EXPECT_EQ(pearl->name(), "Topping_00");
    EXPECT_TRUE(pearl->activeInHierarchy());
    ExpectNear(pearl->transform().position(), {1.0f, -4.0f, 0.0f});
    EXPECT_NEAR(Quaternion::Angle(pearl->transform().rotation(), turned), 0.0f, 1e-3f);
    EXPECT_EQ(pearl->transform().parent(), &Container(topping));
    PoolIdentify* marker = pearl->GetComponent<PoolIdentify>();
    ASSERT_NE(marker, nullptr);
    // The marker refers to its pool weakly, so it has to be locked to compare, and a marker alone
    // does not keep a pool alive.
    EXPECT_EQ(marker->pool.lock(), pools().GetPool(topping));
    EXPECT_TRUE(game.scene().log().captured().empty());
}

TEST_F(PoolTest, InstancesAreNumberedInTheOrderTheyAreMade) {
    struct Case {
        std::size_t index;
        const char* name;
    };
    // The cases sit where the width could go wrong: numbers are padded to two digits, so 9 gives
    // 09, and 100 simply grows to three.
    const Case cases[] = {{0, "Topping_00"},  {1, "Topping_01"},  {9, "Topping_09"},   {10, "Topping_10"},
                          {11, "Topping_11"}, {99, "Topping_99"}, {100, "Topping_100"}};

    std::vector<Ref<SceneObject>> made;
    // Nothing is returned in between, so each spawn has to make an instance and the index in the
    // vector equals its number.
    for (int i = 0; i < 101; ++i) made.push_back(Spawn(topping));

    for (const Case& c : cases) {
        ASSERT_TRUE(made[c.index]);
        EXPECT_EQ(made[c.index]->name(), c.name) << "instance #" << c.index;
    }
    EXPECT_EQ(Container(topping).childCount(), 101u);
}

TEST_F(PoolTest, TheLastReturnedIsTheFirstReusedAndKeepsItsName) {
    Ref<SceneObject> a = Spawn(topping);
    Ref<SceneObject> b = Spawn(topping);
    pools().Despawn(a.get());
    pools().Despawn(b.get());
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());

    // The stack holds a below b, so these spawns take b, then a; the third finds it empty and
    // makes number 02.
    Ref<SceneObject> first = Spawn(topping, {0.0f, 5.0f, 0.0f});
    Ref<SceneObject> second = Spawn(topping);
    Ref<SceneObject> third = Spawn(topping);

    EXPECT_EQ(first, b);
    EXPECT_EQ(second, a);
    EXPECT_EQ(first->name(), "Topping_01");
    EXPECT_EQ(second->name(), "Topping_00");
    EXPECT_TRUE(first->activeInHierarchy());
    ExpectNear(first->transform().position(), {0.0f, 5.0f, 0.0f});
    EXPECT_EQ(third->name(), "Topping_02") << "only instances that were made take a number";
    EXPECT_EQ(Container(topping).childCount(), 3u);
}

TEST_F(PoolTest, ASpawnAfterAReturnReusesTheOnlyInstance) {
    pools().Despawn(Spawn(topping).get());

    Ref<SceneObject> again = Spawn(topping);

    EXPECT_EQ(again->name(), "Topping_00");
    EXPECT_EQ(Container(topping).childCount(), 1u);
    // The id counts instances made, not spawns: two spawns with one instance leave it at 1, the
    // number the next new one would get.
    EXPECT_EQ(pools().GetPool(topping)->nextId, 1);
}

TEST_F(PoolTest, AReturnedInstanceGoesBackUnderTheContainerKeepingItsLocalPlacement) {
    SceneObject& cup = game.scene().CreateObject("Cup");
    cup.transform().SetPosition({10.0f, 0.0f, 0.0f});
    Ref<SceneObject> pearl = Spawn(topping, {12.0f, 1.0f, 0.0f});
    // Passing true keeps the world place, so a pearl at (12, 1) under a cup at (10, 0) gets the
    // local position (2, 1).
    pearl->transform().SetParent(&cup.transform(), true);
    ExpectNear(pearl->transform().localPosition(), {2.0f, 1.0f, 0.0f});

    pools().Despawn(pearl.get());

    EXPECT_EQ(pearl->transform().parent(), &Container(topping));
    // Going back keeps the local values and not the world place; keeping the latter would give
    // (12, 1) under a container at the origin.
    ExpectNear(pearl->transform().localPosition(), {2.0f, 1.0f, 0.0f});
    EXPECT_FALSE(pearl->activeSelf());
}

TEST_F(PoolTest, AReusedInstanceStaysWhereItWasHung) {
    SceneObject& cup = game.scene().CreateObject("Cup");
    cup.transform().SetPosition({10.0f, 0.0f, 0.0f});
    Ref<SceneObject> pearl = Spawn(topping);
    pools().Despawn(pearl.get());
    // Moved while it lies in the pool: a spawn does not hang a reused instance back under the
    // container, only a return does.
    pearl->transform().SetParent(&cup.transform(), false);

    Ref<SceneObject> again = Spawn(topping, {3.0f, 4.0f, 0.0f});

    EXPECT_EQ(again, pearl);
    EXPECT_EQ(again->transform().parent(), &cup.transform());
    // The spawn position is in world space, so under the cup at (10, 0) the local position becomes
    // (-7, 4).
    ExpectNear(again->transform().position(), {3.0f, 4.0f, 0.0f});
    EXPECT_TRUE(again->activeInHierarchy());
}

TEST_F(PoolTest, DestroyedInstancesOnTheStackAreSkipped) {
    Ref<SceneObject> a = Spawn(topping);
    Ref<SceneObject> b = Spawn(topping);
    Ref<SceneObject> c = Spawn(topping);
    // Returned in the order a, b, c, which leaves the two that are about to be destroyed on top of
    // the live one.
    for (const Ref<SceneObject>& o : {a, b, c}) pools().Despawn(o.get());
    // Covers both kinds of destruction: c goes at once, b only at the end of the frame, hence the
    // frame run before the next spawn.
    game.scene().DestroyImmediate(*c);
    game.scene().Destroy(*b);
    game.Frames(1);

    // This one spawn has to drop c and b from the stack before it reaches a.
    EXPECT_EQ(Spawn(topping), a);
    Ref<SceneObject> made = Spawn(topping);
    // Numbers 00 to 02 were given out already, and those of destroyed instances are not used
    // again.
    EXPECT_EQ(made->name(), "Topping_03");
    EXPECT_TRUE(pools().GetPool(topping)->inactive.empty());
}

TEST_F(PoolRegistryTest, PreloadFillsANewPoolWithReturnedInstances) {
    pools().Preload(topping, 4);

    std::shared_ptr<Pool> pool = pools().GetPool(topping);
    platform::Transform& container = Container(topping);
    ASSERT_EQ(container.childCount(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const SceneObject& o = container.GetChild(i).gameObject();
        // Building the name this way works only for single digits, enough for four instances.
        EXPECT_EQ(o.name(), "Topping_0" + std::to_string(i));
        EXPECT_FALSE(o.activeSelf());
    }
    EXPECT_EQ(pool->inactive.size(), 4u);
    EXPECT_EQ(Spawn(topping)->name(), "Topping_03") << "the last one returned is reused first";
    EXPECT_EQ(container.childCount(), 4u);
}

TEST_F(PoolRegistryTest, PreloadLeavesAnExistingPoolAlone) {
    Ref<SceneObject> inUse = Spawn(topping);
    // The count applies to a new pool only and does not top up an existing one, so the container
    // still has one child and not five.
    pools().Preload(topping, 5);

    EXPECT_EQ(Container(topping).childCount(), 1u);
    EXPECT_TRUE(inUse->activeSelf()) << "nothing is returned either";

    const TemplateRef straw = MakeTemplate("Straw");
    pools().Preload(straw, 2);
    // A pool made by an earlier preload counts as existing too: it stays at 2, neither raised to 6
    // nor grown to 8.
    pools().Preload(straw, 6);
    EXPECT_EQ(Container(straw).childCount(), 2u);
}

TEST_F(PoolTest, ReturnPoolReturnsEveryActiveInstanceOnce) {
    Ref<SceneObject> a = Spawn(topping);
    Ref<SceneObject> b = Spawn(topping);
    Ref<SceneObject> c = Spawn(topping);
    // Returned by hand first, so that ReturnPool meets an instance that is already off and must
    // not stack it again.
    pools().Despawn(b.get());

    pools().ReturnPool(topping);

    for (const Ref<SceneObject>& o : {a, b, c}) EXPECT_FALSE(o->activeSelf()) << o->name();
    EXPECT_EQ(pools().GetPool(topping)->inactive.size(), 3u)
        << "an instance already back is not stacked twice";
    // Unlike GetPool, this lookup must not make a pool for a template it does not know.
    pools().ReturnPool(MakeTemplate("Unknown"));
    EXPECT_EQ(pools().pools->size(), 1u) << "returning an unknown template makes no pool";
}

TEST_F(PoolRegistryTest, PoolsAreKeyedByTemplateIdentityNotName) {
    const TemplateRef lookalike = MakeTemplate("Topping");

    Ref<SceneObject> mine = Spawn(topping);
    Ref<SceneObject> theirs = Spawn(lookalike);

    EXPECT_NE(pools().GetPool(topping), pools().GetPool(lookalike));
    EXPECT_EQ(mine->name(), "Topping_00");
    EXPECT_EQ(theirs->name(), "Topping_00");
    EXPECT_NE(mine->transform().parent(), theirs->transform().parent());
}

TEST_F(PoolTest, AMarkerOnTheTemplateIsTakenOverAndReported) {
    const TemplateRef marked = MakeTemplate("Ice", [](SceneObject& o) { o.AddComponent<PoolIdentify>(); });

    Ref<SceneObject> cube = Spawn(marked);

    ASSERT_TRUE(cube);
    // The message already says Ice_00, so the instance is named before its marker is looked at.
    EXPECT_EQ(game.Lines(LogLevel::Info), std::vector<std::string>{"PoolIdentify exist in object: Ice_00"});
    EXPECT_EQ(cube->componentCount(), 1u) << "no second marker is added";
    ASSERT_NE(cube->GetComponent<PoolIdentify>(), nullptr);
    EXPECT_EQ(cube->GetComponent<PoolIdentify>()->pool.lock(), pools().GetPool(marked));
    pools().Despawn(cube.get());
    EXPECT_FALSE(cube->activeSelf());
    // The marker from the template now points at the pool, so the return above stacked the cube
    // instead of destroying it as an object of no pool.
    EXPECT_EQ(Spawn(marked), cube);
}

TEST_F(PoolRegistryTest, AnObjectFromNoPoolIsDestroyedAtOnce) {
    Ref<SceneObject> lid = game.scene().CreateObject("Lid").ref();

    pools().Despawn(lid.get());

    EXPECT_FALSE(lid) << "gone before the frame ends";
    EXPECT_EQ(game.Lines(LogLevel::Error),
              std::vector<std::string>{"Lid is not exist pool. It will be destroyed"});
    // A null object is ignored without a message, so the log still holds just the line about the
    // lid.
    pools().Despawn(nullptr);
    EXPECT_EQ(game.scene().log().captured().size(), 1u);
}

TEST_F(PoolTest, DestroyAllTakesTheContainerAndItsInstancesAtTheEndOfTheFrame) {
    Ref<SceneObject> a = Spawn(topping);
    Ref<SceneObject> b = Spawn(topping);
    pools().Despawn(b.get());
    std::shared_ptr<Pool> pool = pools().GetPool(topping);
    // A copy taken beforehand, so the container's end can be seen without going through the pool's
    // own field.
    const Ref<platform::Transform> container = pool->container;

    pool->DestroyAll();

    // Destruction waits for the end of the frame, so the container still exists here, while the
    // stack and the template are cleared at once.
    EXPECT_TRUE(pool->CheckPoolExist());
    EXPECT_TRUE(pool->inactive.empty());
    EXPECT_EQ(pool->_template, nullptr);
    game.Frames(1);
    EXPECT_FALSE(pool->CheckPoolExist());
    EXPECT_FALSE(container);
    // Instance a was still in use and b was in the pool; both go, because both hang under the
    // container.
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
}

TEST_F(PoolRegistryTest, ALostPoolMapIsMadeAgainOnDemand) {
    pools().pools.reset();

    // Comes before the spawn so that it meets the missing map and has to get by without one.
    pools().ReturnPool(topping);
    Ref<SceneObject> pearl = Spawn(topping);

    ASSERT_NE(pools().pools, nullptr);
    ASSERT_TRUE(pearl);
    EXPECT_EQ(pearl->name(), "Topping_00");
}

// A second SmartPool (a stray copy of the registry's object) still spawns into the one registry.
TEST_F(PoolRegistryTest, EveryOperationGoesToTheRegistryOfTheInstance) {
    // The stray has a pool map of its own, which must stay empty because its calls are passed on
    // to Instance().
    SmartPool& stray = game.scene().CreateObject("Stray").AddComponent<SmartPool>();

    Ref<SceneObject> pearl = stray.Spawn(topping, Vector3::zero(), Quaternion::identity());
    stray.Preload(MakeTemplate("Straw"), 2);
    stray.ReturnPool(topping);

    EXPECT_TRUE(stray.pools->empty());
    // One pool for the topping and one for the straw, both asked for through the stray.
    EXPECT_EQ(pools().pools->size(), 2u);
    EXPECT_TRUE(pearl->transform().IsChildOf(pools().transform()));
    // Shows that the stray's ReturnPool reached the real registry too, since the pearl was active
    // until then.
    EXPECT_FALSE(pearl->activeSelf());
}

}  // namespace
