// The scene's services: templates, search, destruction, clocks, the random generator and the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Log.h"
#include "tests/engine/EngineFixture.h"

namespace {

using enginetest::EngineTest;
using enginetest::Journal;
using enginetest::Near;
using enginetest::Recorder;
using enginetest::SameHeading;
using Hook = Recorder::Hook;
using platform::Quaternion;
using platform::Scene;
using platform::SceneObject;
using platform::Template;
using platform::Vector3;

using SceneTest = EngineTest;

// Proves the order by what the first component can see in its Awake: a second component, a child
// and a setting that the recipe adds only after the first one. If AddComponent woke components at
// once, all three would be missing.
TEST_F(SceneTest, InstantiateAssemblesTheWholeCopyBeforeCreatingAnyOfIt) {
    // A value no child count can have, so an Awake that didn't run can't pass for one that saw no
    // straw.
    int strawsSeenInAwake = -1;
    const auto cup = std::make_shared<const Template>("Cup", [&](SceneObject& target) {
        Recorder& body = Add(target, "Cup");
        // The recipe runs anew for each copy and registers this hook on that copy's own recorder,
        // which is why the second copy below notes its lid too.
        body.Once(Hook::Awake, [&](Recorder& self) {
            strawsSeenInAwake = static_cast<int>(self.transform().childCount());
            // Two components are the cup's own recorder and the lid, which sits on the same
            // object; the straw is a child object and isn't counted here.
            self.Note(self.gameObject().componentCount() == 2 ? "sees its lid" : "misses its lid");
        });
        Add(target, "Lid");
        Add(target.scene().CreateObject("Straw", &target.transform()), "Straw");
        body.setting = 42;  // wired after AddComponent, as recipes do
    });
    SceneObject* parent = nullptr;
    SceneObject* hidden = nullptr;
    engine.Load([&](Scene& s) {
        // The parent is moved and turned so that world and local poses differ. Were the arguments
        // taken relative to it, the copy would come out with another position and a heading of 120
        // degrees instead of 30.
        parent = &s.CreateObject("Counter");
        parent->transform().SetLocalPosition({1.0f, 1.0f, 0.0f});
        parent->transform().SetLocalRotation(Quaternion::AboutViewAxis(90.0f));
        hidden = &s.CreateObject("Shelf");
        hidden->SetActive(false);
    });
    engine.Frame();
    Take();

    SceneObject& copy =
        scene().Instantiate(*cup, {3.0f, 4.0f, 0.0f}, Quaternion::AboutViewAxis(30.0f), &parent->transform());
    EXPECT_EQ(copy.name(), "Cup(Clone)");
    EXPECT_EQ(copy.transform().parent(), &parent->transform());
    EXPECT_TRUE(Near(copy.transform().position(), {3.0f, 4.0f, 0.0f}));
    EXPECT_TRUE(SameHeading(copy.transform().rotation(), 30.0f));
    EXPECT_EQ(copy.GetComponent<Recorder>()->settingSeenInAwake, 42);
    EXPECT_EQ(strawsSeenInAwake, 1);
    // Each component gets Awake and OnEnable as a pair before the next one's turn: first the
    // root's components in the order they were added, then the child's. Start is missing because
    // it waits for the next frame.
    EXPECT_EQ(Take(), (Journal{"Cup.Awake", "Cup.sees its lid", "Cup.OnEnable", "Lid.Awake", "Lid.OnEnable",
                               "Straw.Awake", "Straw.OnEnable"}));
    engine.Frame();
    EXPECT_EQ(Take(), (Journal{"Cup.Start", "Lid.Start", "Straw.Start"}));

    // A copy made below a hidden object waits to be shown; each copy is a fresh one.
    SceneObject& stored = scene().Instantiate(*cup, {}, Quaternion::identity(), &hidden->transform());
    EXPECT_EQ(Take(), Journal{});
    EXPECT_FALSE(stored.activeInHierarchy());
    EXPECT_NE(&stored, &copy);
    // Three recorders in each of two copies. The stored copy counts although none of its
    // components has been woken yet.
    EXPECT_EQ(scene().Count<Recorder>(), 6);
    // Showing the parent makes up for the held-back calls right away, inside SetActive, and in the
    // same order as for a copy made in the open.
    hidden->SetActive(true);
    EXPECT_EQ(Take(), (Journal{"Cup.Awake", "Cup.sees its lid", "Cup.OnEnable", "Lid.Awake", "Lid.OnEnable",
                               "Straw.Awake", "Straw.OnEnable"}));
}

// The copy takes its place by creation order, between the objects made by hand before and after
// it, as if the load had created it directly.
TEST_F(SceneTest, InstantiateDuringALoadJoinsTheLoad) {
    const Template recipe("Topping", [&](SceneObject& target) { Add(target, "Topping"); });
    engine.Load([&](Scene& s) {
        Add(s.CreateObject("Before"), "Before");
        s.Instantiate(recipe, {}, Quaternion::identity());
        Add(s.CreateObject("After"), "After");
    });
    EXPECT_EQ(Take(), (Journal{"Before.Awake", "Before.OnEnable", "Topping.Awake", "Topping.OnEnable",
                               "After.Awake", "After.OnEnable"}));
}

TEST_F(SceneTest, FindFirstActiveGoesByCreationOrderAndCountSeesEverything) {
    SceneObject* first = nullptr;
    SceneObject* second = nullptr;
    SceneObject* third = nullptr;
    SceneObject* hiddenParent = nullptr;
    engine.Load([&](Scene& s) {
        first = &s.CreateObject("First");
        Add(*first, "First");
        // Hidden after its component was added, so the earliest recorder in the scene is one the
        // search has to skip.
        first->SetActive(false);
        second = &s.CreateObject("Second");
        Add(*second, "Second");
        third = &s.CreateObject("Third");
        Add(*third, "Third");
        hiddenParent = &s.CreateObject("Hidden");
        hiddenParent->SetActive(false);
        // This object's own flag stays active and just its parent is hidden, which tells a search
        // that checks the whole hierarchy from one that looks at the object's own flag.
        Add(s.CreateObject("UnderHidden", &hiddenParent->transform()), "UnderHidden");
    });
    // Turns the search result into text, so that finding nothing compares like any other outcome.
    const auto firstActive = [&]() -> std::string {
        Recorder* r = scene().FindFirstActive<Recorder>();
        return r != nullptr ? r->label() : "none";
    };
    EXPECT_EQ(firstActive(), "Second");
    EXPECT_EQ(scene().Count<Recorder>(), 4);
    EXPECT_EQ(scene().Count<platform::Camera>(), 0);
    EXPECT_EQ(scene().FindFirstActive<platform::Camera>(), nullptr);

    // Shown after the others were enabled, but created first: found first.
    first->SetActive(true);
    EXPECT_EQ(firstActive(), "First");
    first->SetActive(false);
    second->SetActive(false);
    EXPECT_EQ(firstActive(), "Third");
    third->SetActive(false);
    // UnderHidden still has its own flag set here, but its hidden parent keeps it from being
    // found.
    EXPECT_EQ(firstActive(), "none");
    EXPECT_EQ(scene().Count<Recorder>(), 4);

    scene().DestroyImmediate(*second);
    // Hiding left the count at 4; destroying is what lowers it.
    EXPECT_EQ(scene().Count<Recorder>(), 3);
    // Search by name also reaches objects that are inactive in the hierarchy, unlike
    // FindFirstActive.
    EXPECT_EQ(scene().FindObject("UnderHidden")->name(), "UnderHidden");
    EXPECT_EQ(scene().FindObject("Second"), nullptr);
}

TEST_F(SceneTest, MainCameraIsTheFirstActiveCameraTaggedSo) {
    SceneObject* a = nullptr;
    SceneObject* b = nullptr;
    engine.Load([&](Scene& s) {
        // Created first and active throughout, so it would win if the tag were ignored.
        s.CreateObject("Untagged").AddComponent<platform::Camera>();
        a = &s.CreateObject("A");
        a->SetTag("MainCamera");
        a->AddComponent<platform::Camera>();
        b = &s.CreateObject("B");
        b->SetTag("MainCamera");
        b->AddComponent<platform::Camera>();
    });
    EXPECT_EQ(scene().mainCamera(), a->GetComponent<platform::Camera>());
    // The answer has to follow each change of state: hiding A passes the role to B, and showing A
    // again gives it back.
    a->SetActive(false);
    EXPECT_EQ(scene().mainCamera(), b->GetComponent<platform::Camera>());
    scene().DestroyImmediate(*b);
    // With A hidden and B gone, the untagged camera is still active but isn't taken as a
    // substitute.
    EXPECT_EQ(scene().mainCamera(), nullptr);
    a->SetActive(true);
    EXPECT_EQ(scene().mainCamera(), a->GetComponent<platform::Camera>());
}

TEST_F(SceneTest, DestroyTakesTheSubtreeOutOfTheScene) {
    SceneObject* parent = nullptr;
    SceneObject* child = nullptr;
    engine.Load([&](Scene& s) {
        parent = &s.CreateObject("P");
        child = &s.CreateObject("C", &parent->transform());
        s.CreateObject("G", &child->transform());
        s.CreateObject("D", &parent->transform());
        s.CreateObject("Other");
    });
    EXPECT_EQ(scene().objectCount(), 5u);
    scene().DestroyImmediate(*child);
    // Destroying C takes its child G along, so five objects become three: P, D and Other.
    EXPECT_EQ(scene().objectCount(), 3u);
    EXPECT_EQ(parent->transform().childCount(), 1u);
    EXPECT_EQ(scene().FindObject("G"), nullptr);

    // Deferred, so the count and the search by name don't change until the next frame has run;
    // then P goes together with D.
    scene().Destroy(*parent);
    EXPECT_EQ(scene().objectCount(), 3u);
    EXPECT_NE(scene().FindObject("D"), nullptr);
    engine.Frame();
    EXPECT_EQ(scene().objectCount(), 1u);
    EXPECT_EQ(scene().FindObject("D"), nullptr);
    EXPECT_NE(scene().FindObject("Other"), nullptr);
}

TEST_F(SceneTest, ClocksAdvanceByTheFrameStepAndScaledTimeFollowsTheTimeScale) {
    // A reference and not a copy, so the checks below read the current values after each frame.
    const platform::Time& t = scene().time();
    constexpr float kStep = 1.0f / 60.0f;
    engine.Frame();
    EXPECT_EQ(t.frameCount, 0);
    // The first frame stands at time zero although its step is already set: a step moves the clock
    // at the start of the following frame.
    EXPECT_EQ(t.time, 0.0);
    EXPECT_EQ(t.realtimeSinceStartup, 0.0);
    EXPECT_FLOAT_EQ(t.deltaTime, kStep);
    EXPECT_FLOAT_EQ(t.unscaledDeltaTime, kStep);

    engine.RunFrames(60);
    EXPECT_EQ(t.frameCount, 60);
    EXPECT_NEAR(t.time, 1.0, 1e-6);
    EXPECT_NEAR(t.unscaledTime, 1.0, 1e-9);
    EXPECT_NEAR(t.realtimeSinceStartup, 1.0, 1e-9);

    scene().SetTimeScale(0.5f);
    EXPECT_FLOAT_EQ(t.timeScale, 0.5f);
    engine.Frame();
    EXPECT_FLOAT_EQ(t.deltaTime, kStep * 0.5f);
    EXPECT_FLOAT_EQ(t.unscaledDeltaTime, kStep);
    engine.RunFrames(60);
    // The first frame after the change still adds the full 1/60 s step of the frame before it, and
    // the 60 frames after that add half steps, 0.5 s together. The new scale shows in deltaTime
    // one frame before it shows in time.
    EXPECT_NEAR(t.time, 1.0 + 1.0 / 60.0 + 0.5, 1e-6);
    EXPECT_NEAR(t.realtimeSinceStartup, 121.0 / 60.0, 1e-9);

    scene().SetTimeScale(-1.0f);
    // A negative scale is held at zero, so scaled time can stop but not run backwards.
    EXPECT_EQ(t.timeScale, 0.0f);
    engine.Frame();
    EXPECT_EQ(t.deltaTime, 0.0f);
    EXPECT_FLOAT_EQ(t.unscaledDeltaTime, kStep);

    // RunSeconds: 90 frames of 1/60 s each make 1.5 s.
    const std::int64_t before = t.frameCount;
    engine.RunSeconds(1.5);
    EXPECT_EQ(t.frameCount - before, 90);
}

// At two frames per second a frame lasts 0.5 s, longer than the maximum step. After frames 0 and 1
// a single step has been added: scaled time moved by the maximum, while the unscaled step and the
// real clock keep the full 0.5 s.
TEST(SceneClock, OneLongFrameMovesScaledTimeByAtMostTheMaximumStep) {
    headless::HeadlessPlatform platform(2.0);
    engine::Engine engine(platform.backends());
    engine.RunFrames(2);
    const platform::Time& t = engine.scene().time();
    EXPECT_FLOAT_EQ(t.unscaledDeltaTime, 0.5f);
    EXPECT_FLOAT_EQ(t.deltaTime, t.maximumDeltaTime);
    EXPECT_NEAR(t.time, static_cast<double>(t.maximumDeltaTime), 1e-9);
    EXPECT_NEAR(t.realtimeSinceStartup, 0.5, 1e-9);
}

TEST(SceneRandom, SameSeedGivesTheSameSequence) {
    headless::HeadlessPlatform platform;
    std::vector<std::uint32_t> runs[3];
    const std::uint64_t seeds[3] = {7, 7, 8};
    for (int run = 0; run < 3; ++run) {
        // A new engine for each run, so no generator state carries over; the seed is the one thing
        // that differs.
        engine::Engine engine(platform.backends(), seeds[run]);
        for (int i = 0; i < 32; ++i) runs[run].push_back(engine.scene().random().NextUInt());
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_NE(runs[0], runs[2]);

    platform::Random random(7);
    // Moves the generator away from its starting state, so the comparison shows that Seed restarts
    // the sequence in full. It also shows that an engine's generator and a standalone one with the
    // same seed agree.
    for (int i = 0; i < 10; ++i) random.NextUInt();
    random.Seed(7);
    std::vector<std::uint32_t> reseeded;
    for (int i = 0; i < 32; ++i) reseeded.push_back(random.NextUInt());
    EXPECT_EQ(reseeded, runs[0]);
}

struct IntRange {
    int min;
    int max;
    friend void PrintTo(const IntRange& r, std::ostream* out) {
        *out << "[" << r.min << ", " << r.max << ")";
    }
};

class RandomIntRangeTest : public ::testing::TestWithParam<IntRange> {};

TEST_P(RandomIntRangeTest, StaysInRangeAndReachesBothEnds) {
    const IntRange r = GetParam();
    platform::Random random(99);
    // Both extremes begin at the opposite limit, so the first value drawn replaces them.
    int lowest = std::numeric_limits<int>::max();
    int highest = std::numeric_limits<int>::min();
    // The widest range has 1000 values, so each is expected about 20 times and both ends should
    // turn up; the fixed seed makes the outcome repeatable.
    for (int i = 0; i < 20000; ++i) {
        const int v = random.Range(r.min, r.max);
        ASSERT_GE(v, r.min);
        ASSERT_LT(v, r.max);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_EQ(lowest, r.min);
    // The upper bound is exclusive: {7, 8} can give nothing but 7, and {-5, 5} reaches 4 at most.
    EXPECT_EQ(highest, r.max - 1);
}

INSTANTIATE_TEST_SUITE_P(Random, RandomIntRangeTest,
                         ::testing::Values(IntRange{0, 2}, IntRange{0, 3}, IntRange{-5, 5}, IntRange{7, 8},
                                           IntRange{-10, -3}, IntRange{0, 41}, IntRange{1, 1001}));

TEST(SceneRandom, EmptyIntRangeGivesItsMinimumAndFloatRangesStayWithinBounds) {
    platform::Random random(3);
    EXPECT_EQ(random.Range(5, 5), 5);
    // A reversed range counts as empty and gives its first argument, not the smaller of the two.
    EXPECT_EQ(random.Range(5, 2), 5);
    int wide = 0;
    for (int i = 0; i < 1000; ++i) {
        // The width of this range, 2^32 - 1, doesn't fit in an int, so computing it in signed
        // arithmetic would overflow.
        wide = random.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        ASSERT_LT(wide, std::numeric_limits<int>::max());
    }
    for (const auto& [lo, hi] : {std::tuple{0.0f, 1.0f}, std::tuple{-2.5f, 2.5f}, std::tuple{10.0f, 10.5f}}) {
        float lowest = hi;
        float highest = lo;
        for (int i = 0; i < 20000; ++i) {
            const float v = random.Range(lo, hi);
            ASSERT_GE(v, lo);
            // Float ranges may return their upper bound, unlike the integer ones.
            ASSERT_LE(v, hi);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        // Hitting a bound exactly can't be expected of floats, so coming within one percent of the
        // width is enough: for -2.5 to 2.5 the lowest value must be below -2.45.
        EXPECT_LT(lowest - lo, (hi - lo) * 0.01f);
        EXPECT_LT(hi - highest, (hi - lo) * 0.01f);
    }
}

TEST_F(SceneTest, LogKeepsLevelsAndShowsDroppedLinesToCaptureAndSink) {
    platform::Log& log = scene().log();
    std::vector<std::tuple<platform::LogLevel, std::string, bool>> sunk;
    // The sink gets its message as a view, so the text is copied into a string to be kept for the
    // comparison.
    log.SetSink([&](platform::LogLevel level, std::string_view message, bool dropped) {
        sunk.emplace_back(level, std::string(message), dropped);
    });
    log.SetCapture(true);
    EXPECT_TRUE(log.logEnabled());

    log.Info("poured");
    platform::Debug::LogWarning("cup almost full");
    // Switching the log off marks lines as dropped, errors included, but doesn't hide them from
    // the capture or the sink.
    log.SetLogEnabled(false);
    platform::Debug::LogError("spilled");
    log.Info("quiet");
    log.SetLogEnabled(true);
    platform::Debug::Log("wiped");

    using platform::LogLevel;
    const std::vector<std::tuple<LogLevel, std::string, bool>> expected = {
        {LogLevel::Info, "poured", false},
        {LogLevel::Warning, "cup almost full", false},
        {LogLevel::Error, "spilled", true},
        {LogLevel::Info, "quiet", true},
        {LogLevel::Info, "wiped", false}};
    std::vector<std::tuple<LogLevel, std::string, bool>> captured;
    // Copied into tuples of the same shape as the sink's, so that one expected list serves both.
    for (const auto& line : log.captured()) captured.emplace_back(line.level, line.message, line.dropped);
    EXPECT_EQ(captured, expected);
    EXPECT_EQ(sunk, expected);

    log.ClearCaptured();
    // Clearing comes first, so the empty check below shows that a line logged with capture off
    // isn't stored.
    log.SetCapture(false);
    log.Info("not kept");
    EXPECT_TRUE(log.captured().empty());
}

TEST(SceneLog, DebugLinesGoNowhereWhileNoSceneIsLoaded) {
    {
        // Declared before the engine and so destroyed after it, since the engine is built on this
        // platform's backends. Leaving the block ends the engine and, with it, the loaded scene.
        headless::HeadlessPlatform platform;
        engine::Engine engine(platform.backends());
        EXPECT_EQ(Scene::Loaded(), &engine.scene());
    }
    EXPECT_EQ(Scene::Loaded(), nullptr);
    // The static calls look up the loaded scene's log themselves; with none loaded they must
    // simply return, and getting past all three is the check.
    platform::Debug::Log("nobody listens");
    platform::Debug::LogWarning("nobody listens");
    platform::Debug::LogError("nobody listens");
}

}  // namespace
