/*
 * Checks that an object spawned from a SmartPool goes back by itself once its wait has run, that
 * each new spawn starts a new wait, and that an early return ends the old one. The fixture loads a
 * scene with the pool manager and a template that puts the timed component and a logger on its
 * instances. A test spawns, advances the game by whole frames, then reads from the logger when the
 * object was switched off and compares that with the spawn time plus the wait.
 */
#include "foundation/DeSpawnByTime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/Pool.h"
#include "foundation/SmartPool.h"
#include "tests/support/HeadlessGame.h"

namespace {

using platform::LogLevel;
using platform::Quaternion;
using platform::Ref;
using platform::SceneObject;
using platform::Vector3;

constexpr double kFrame = 1.0 / 60.0;
constexpr float kLife = 0.5f;

// Notes the game time of every deactivation of its object: when it went back to the pool.
class ReturnLog final : public platform::Component {
public:
    // Returns made by hand are logged as well as timed ones, so a test that despawns early finds
    // its timed return at index 1.
    std::vector<double> returnedAt;

protected:
    void OnDisable() override { returnedAt.push_back(scene().time().time); }
};

// A topping that puts itself back half a second after each spawn, on the 60 fps test clock.
class PoolDeSpawnByTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.Load([](platform::Scene& s) { s.CreateObject("SmartPool").AddComponent<SmartPool>(); });
    }

    double Now() { return game.scene().time().time; }
    Ref<SceneObject> Spawn() {
        return SmartPool::Instance()->Spawn(sprinkle, Vector3::zero(), Quaternion::identity());
    }
    static ReturnLog& LogOf(const Ref<SceneObject>& o) { return *o->GetComponent<ReturnLog>(); }
    // Runs frames until the object is back in the pool, at most `limit` of them.
    void RunUntilReturned(const Ref<SceneObject>& o, int limit = 600) {
        // The limit, 600 frames or 10 seconds by default, keeps an object that never returns from
        // hanging the run; the size assertions that follow then fail instead.
        for (int i = 0; i < limit && o->activeSelf(); ++i) game.Frames(1);
    }
    // The return came in the first frame at or after `due`.
    static void ExpectReturnedInFrameOf(double returnedAt, double due) {
        // For a spawn at 2.0 s, due is 2.5 and times from 2.5 to about 2.5167 pass. The small
        // margins absorb rounding in the frame times.
        EXPECT_GE(returnedAt, due - 1e-6);
        EXPECT_LT(returnedAt, due + kFrame + 1e-4);
    }

    HeadlessGame game;
    platform::TemplateRef sprinkle = std::make_shared<platform::Template>("Sprinkle", [](SceneObject& o) {
        o.AddComponent<DeSpawnByTime>().time = kLife;
        o.AddComponent<ReturnLog>();
    });
};

TEST_F(PoolDeSpawnByTimeTest, ASpawnGoesBackToItsPoolAfterItsTime) {
    game.Frames(3);
    const double spawnedAt = Now();
    Ref<SceneObject> sprinkleObj = Spawn();

    RunUntilReturned(sprinkleObj);

    ASSERT_EQ(LogOf(sprinkleObj).returnedAt.size(), 1u);
    ExpectReturnedInFrameOf(LogOf(sprinkleObj).returnedAt[0], spawnedAt + static_cast<double>(kLife));
    EXPECT_EQ(sprinkleObj->transform().parent(), SmartPool::Instance()->GetPool(sprinkle)->container.get());
    EXPECT_EQ(Spawn(), sprinkleObj) << "it is back on the stack";
    EXPECT_TRUE(game.scene().log().captured().empty());
}

TEST_F(PoolDeSpawnByTimeTest, TheWaitStartsAgainAtEachSpawn) {
    Ref<SceneObject> sprinkleObj = Spawn();
    // 18 frames before the return and 6 after it make 0.4 s, so a first wait left running would
    // fire 0.1 s after the respawn and fail the lower bound.
    game.Frames(18);
    SmartPool::Instance()->Despawn(sprinkleObj.get());
    game.Frames(6);
    const double respawnedAt = Now();
    // The respawn happens inside this assertion, so the line is a step of the test and not just a
    // check.
    ASSERT_EQ(Spawn(), sprinkleObj);

    RunUntilReturned(sprinkleObj);

    ASSERT_EQ(LogOf(sprinkleObj).returnedAt.size(), 2u);
    ExpectReturnedInFrameOf(LogOf(sprinkleObj).returnedAt[1], respawnedAt + static_cast<double>(kLife));
}

TEST_F(PoolDeSpawnByTimeTest, AReturnAndRespawnInOneFrameRestartsTheWait) {
    Ref<SceneObject> sprinkleObj = Spawn();
    game.Frames(20);
    const double respawnedAt = Now();
    // No frame runs between return and respawn. A wait left over from the first spawn, 20 frames
    // or a third of a second old, would end about 0.17 s after the respawn.
    SmartPool::Instance()->Despawn(sprinkleObj.get());
    ASSERT_EQ(Spawn(), sprinkleObj);

    RunUntilReturned(sprinkleObj);

    ASSERT_EQ(LogOf(sprinkleObj).returnedAt.size(), 2u);
    ExpectReturnedInFrameOf(LogOf(sprinkleObj).returnedAt[1], respawnedAt + static_cast<double>(kLife));
}

TEST_F(PoolDeSpawnByTimeTest, AWaitStoppedByAnEarlyReturnNeverReturnsItAgain) {
    Ref<SceneObject> sprinkleObj = Spawn();
    game.Frames(6);
    SmartPool::Instance()->Despawn(sprinkleObj.get());

    // Two seconds, four times the wait, leave ample room for a stale wait to fire.
    game.Frames(120);

    EXPECT_EQ(LogOf(sprinkleObj).returnedAt.size(), 1u);
    EXPECT_EQ(SmartPool::Instance()->GetPool(sprinkle)->inactive.size(), 1u);
}

TEST_F(PoolDeSpawnByTimeTest, PreloadedInstancesWaitInThePoolUntouched) {
    SmartPool::Instance()->Preload(sprinkle, 3);

    game.Frames(120);

    std::shared_ptr<Pool> pool = SmartPool::Instance()->GetPool(sprinkle);
    EXPECT_EQ(pool->inactive.size(), 3u);
    // The one entry comes from the preload itself; a wait running in the pool would add another.
    for (const Ref<SceneObject>& o : pool->inactive) EXPECT_EQ(LogOf(o).returnedAt.size(), 1u) << o->name();
}

TEST_F(PoolDeSpawnByTimeTest, AnObjectFromNoPoolIsDestroyedWhenItsTimeIsUp) {
    SceneObject& flyer = game.scene().CreateObject("Flyer");
    flyer.AddComponent<DeSpawnByTime>().time = kLife;
    // A Ref tests false once its object is destroyed, whereas the plain reference must not be used
    // after that.
    const Ref<SceneObject> flyerRef = flyer.ref();

    // Added to a live object, it started its wait with the default second, before the line above.
    game.Frames(90);

    EXPECT_FALSE(flyerRef);
    EXPECT_EQ(game.Lines(LogLevel::Error),
              std::vector<std::string>{"Flyer is not exist pool. It will be destroyed"});
}

}  // namespace
