/*
 * Checks how a manager type gets its single instance through Instance(): taken from the loaded
 * scene, made on demand, or refused with null once it has been destroyed. The tests load a scene,
 * call Instance(), and compare object counts, names and log lines before and after. The destroyed
 * state belongs to one type and to the loaded scene, so other types carry on and a new scene
 * starts afresh. Tests that need two engines make them locally instead of using the fixture.
 */
#include "foundation/SingletonDontDestroy.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/SmartPool.h"
#include "tests/support/HeadlessGame.h"

// Small managers of our own, each with its own singleton state. They live in a named namespace
// so that the type name in the messages is predictable.
namespace singleton_test {

class Scoreboard final : public SingletonDontDestroy<Scoreboard> {};

class Jukebox final : public SingletonDontDestroy<Jukebox> {};

// Reads its own Instance() while it is being created, as a manager wiring itself up in Awake
// does; the lock must let that nested read through.
class SelfWiring final : public SingletonDontDestroy<SelfWiring> {
public:
    SelfWiring* seenInAwake = nullptr;

protected:
    void Awake() override { seenInAwake = Instance(); }
};

}  // namespace singleton_test

namespace {

using platform::LogLevel;
using singleton_test::Jukebox;
using singleton_test::Scoreboard;
using singleton_test::SelfWiring;

// Compared as a whole line, double space included, so a change to the logged text has to be made
// here too.
const std::string kTooMany =
    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the "
    "scene might fix it.";

// The type has to be written as the log prints it: plain for the global SmartPool, qualified for
// the managers in singleton_test.
std::string QuitWarning(const std::string& type) {
    return "[Singleton] Instance '" + type +
           "' already destroyed on application quit. Won't create again - returning null.";
}

class SingletonDontDestroyTest : public ::testing::Test {
protected:
    HeadlessGame game;
};

TEST_F(SingletonDontDestroyTest, ASceneWithoutTheManagerGetsOneThatSurvivesSceneLoads) {
    game.Load([](platform::Scene& s) { s.CreateObject("Counter"); });
    // Counted after the load and before the first Instance(), so that the one extra object below
    // can only be the manager.
    const std::size_t before = game.scene().objectCount();

    SmartPool* pool = SmartPool::Instance();

    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->gameObject().name(), "[singleton]SmartPool");
    EXPECT_TRUE(pool->gameObject().dontDestroyOnLoad());
    EXPECT_TRUE(pool->gameObject().activeInHierarchy());
    EXPECT_EQ(game.scene().objectCount(), before + 1);
    EXPECT_EQ(SmartPool::Instance(), pool) << "the made one is kept, not made again";
    EXPECT_EQ(game.scene().Count<SmartPool>(), 1);
    EXPECT_TRUE(game.scene().log().captured().empty());
}

TEST_F(SingletonDontDestroyTest, TheSceneOwnManagerIsUsedAsItIs) {
    // Set by the build function during Load, so the test can compare Instance() with the very
    // component that was placed.
    Scoreboard* placed = nullptr;
    game.Load([&](platform::Scene& s) { placed = &s.CreateObject("Scoreboard").AddComponent<Scoreboard>(); });
    const std::size_t before = game.scene().objectCount();

    EXPECT_EQ(Scoreboard::Instance(), placed);
    EXPECT_EQ(placed->gameObject().name(), "Scoreboard");
    // Only a manager made on demand is marked to survive scene loads and gets the "[singleton]"
    // name; a placed one keeps its own settings.
    EXPECT_FALSE(placed->gameObject().dontDestroyOnLoad());
    EXPECT_EQ(game.scene().objectCount(), before);
}

TEST_F(SingletonDontDestroyTest, AHiddenManagerIsNotFoundSoAVisibleOneIsMade) {
    game.Load([](platform::Scene& s) {
        platform::SceneObject& shelf = s.CreateObject("Shelf");
        shelf.AddComponent<Scoreboard>();
        shelf.SetActive(false);
    });

    Scoreboard* board = Scoreboard::Instance();

    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->gameObject().name(), "[singleton]singleton_test::Scoreboard");
    EXPECT_TRUE(board->gameObject().activeInHierarchy());
    EXPECT_TRUE(game.Lines(LogLevel::Error).empty()) << "one component was there when it was counted";
}

TEST_F(SingletonDontDestroyTest, TwoManagersOfOneTypeAreReportedOnceAndTheActiveOneIsKept) {
    Scoreboard* hidden = nullptr;
    Scoreboard* shown = nullptr;
    game.Load([&](platform::Scene& s) {
        platform::SceneObject& a = s.CreateObject("Old board");
        hidden = &a.AddComponent<Scoreboard>();
        a.SetActive(false);
        shown = &s.CreateObject("New board").AddComponent<Scoreboard>();
    });
    const std::size_t before = game.scene().objectCount();

    // Both boards exist before this first call, so the count includes the hidden one and reports
    // two, while the lookup passes over it and gives the active one.
    EXPECT_EQ(Scoreboard::Instance(), shown);
    EXPECT_EQ(Scoreboard::Instance(), shown);
    game.Frames(2);
    // This third read comes after two more frames, and the single error line expected below covers
    // all three reads.
    EXPECT_EQ(Scoreboard::Instance(), shown);

    EXPECT_EQ(game.Lines(LogLevel::Error), std::vector<std::string>{kTooMany});
    EXPECT_EQ(game.scene().objectCount(), before) << "nothing is made or destroyed to repair it";
    EXPECT_EQ(game.scene().Count<Scoreboard>(), 2);
    EXPECT_EQ(hidden->gameObject().name(), "Old board");
}

TEST_F(SingletonDontDestroyTest, ADestroyedManagerIsNotMadeAgainWhileOtherTypesCarryOn) {
    game.Load([](platform::Scene& s) {
        s.CreateObject("SmartPool").AddComponent<SmartPool>();
        s.CreateObject("Jukebox").AddComponent<Jukebox>();
    });
    ASSERT_NE(SmartPool::Instance(), nullptr);
    game.scene().Destroy(SmartPool::Instance()->gameObject());
    // Destroy takes effect at the end of the frame, so one has to run before the manager is gone
    // and the objects are counted.
    game.Frames(1);
    const std::size_t before = game.scene().objectCount();

    EXPECT_EQ(SmartPool::Instance(), nullptr);
    EXPECT_EQ(SmartPool::Instance(), nullptr);

    // Each refused call logs its own warning, unlike the error about too many managers. The outer
    // parentheses stop the macro from splitting the braced list at its comma.
    EXPECT_EQ(game.Lines(LogLevel::Warning),
              (std::vector<std::string>{QuitWarning("SmartPool"), QuitWarning("SmartPool")}));
    EXPECT_EQ(game.scene().objectCount(), before) << "no replacement is made";
    EXPECT_EQ(game.scene().Count<SmartPool>(), 0);
    ASSERT_NE(Jukebox::Instance(), nullptr);
    EXPECT_EQ(Jukebox::Instance()->gameObject().name(), "Jukebox");
    ASSERT_NE(Scoreboard::Instance(), nullptr) << "a type never destroyed is still made on demand";
    // Still the two lines from SmartPool: neither finding Jukebox nor making Scoreboard adds a
    // warning.
    EXPECT_EQ(game.Lines(LogLevel::Warning).size(), 2u);
}

// Each run makes its own engines, so none is loaded around them.
TEST(SingletonDontDestroyRunTest, ANewSceneStartsEveryTypeAfresh) {
    {
        // The enclosing block ends this game before the second one is made, leaving Jukebox marked
        // as destroyed for the new scene to clear.
        HeadlessGame first;
        first.Load([](platform::Scene&) {});
        ASSERT_NE(Jukebox::Instance(), nullptr);
        // Destroys without waiting for a frame, so the very next read is already refused.
        first.scene().DestroyImmediate(Jukebox::Instance()->gameObject());
        ASSERT_EQ(Jukebox::Instance(), nullptr);
    }
    HeadlessGame second;
    second.Load([](platform::Scene&) {});

    Jukebox* fresh = Jukebox::Instance();

    ASSERT_NE(fresh, nullptr);
    // Rules out a pointer left over from the first game, which would also be non-null.
    EXPECT_EQ(&fresh->scene(), &second.scene());
    EXPECT_TRUE(second.Lines(LogLevel::Warning).empty());
}

// A test fixture's engine is often still alive while a test runs a second one; the older one
// going away must not hand the loaded scene a second manager.
TEST(SingletonDontDestroyRunTest, TearingDownAnOlderSceneLeavesTheLoadedOneAlone) {
    // Held by pointer so that it can be torn down in mid-test while the game made after it lives
    // on.
    auto older = std::make_unique<HeadlessGame>();
    older->Load([](platform::Scene& s) { s.CreateObject("Jukebox").AddComponent<Jukebox>(); });
    HeadlessGame newer;
    newer.Load([](platform::Scene& s) { s.CreateObject("Jukebox").AddComponent<Jukebox>(); });
    Jukebox* current = Jukebox::Instance();
    ASSERT_NE(current, nullptr);
    // Both scenes hold a Jukebox; the one loaded last must answer.
    ASSERT_EQ(&current->scene(), &newer.scene());
    // Puts the type into its destroyed state in the newer scene. If tearing down the older game
    // cleared that state, the read afterwards would make a new Jukebox instead of returning null.
    newer.scene().DestroyImmediate(current->gameObject());

    older.reset();

    EXPECT_EQ(Jukebox::Instance(), nullptr);
    EXPECT_EQ(newer.scene().Count<Jukebox>(), 0);
    EXPECT_EQ(newer.Lines(LogLevel::Warning),
              std::vector<std::string>{QuitWarning("singleton_test::Jukebox")});
}

TEST_F(SingletonDontDestroyTest, AManagerMayReadItsOwnInstanceWhileBeingMade) {
    game.Load([](platform::Scene&) {});

    SelfWiring* made = SelfWiring::Instance();

    ASSERT_NE(made, nullptr);
    // The nested read must give the object still being made, neither null nor a second one.
    EXPECT_EQ(made->seenInAwake, made);
    EXPECT_EQ(game.scene().Count<SelfWiring>(), 1);
}

}  // namespace
