// Timed sequences: when they run, when their waits are over on each clock, and when they stop.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "tests/engine/EngineFixture.h"

namespace {

using enginetest::EngineTest;
using enginetest::Journal;
using enginetest::Recorder;
using Hook = Recorder::Hook;
using platform::Routine;
using platform::Scene;
using platform::SceneObject;

// Frame number as journal text, so an expected entry can pin the frame in which a step ran.
std::string At(const Recorder& r) {
    return std::to_string(r.scene().time().frameCount);
}

// The coroutine holds the reference and not a copy, so the recorder has to outlive every step that
// still notes something. Two waits split the body into three steps: one run by the start itself
// and two by later frames.
Routine ThreeSteps(Recorder& owner) {
    owner.Note("one");
    co_await platform::NextFrame();
    owner.Note("two");
    co_await platform::NextFrame();
    owner.Note("three");
}

// The co_return is what makes this a coroutine. Without it the body would be a plain function that
// ends without returning its Routine.
Routine NoWait(Recorder& owner) {
    owner.Note("all at once");
    co_return;
}

using RoutineTest = EngineTest;

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWaitThenOneStepPerWait) {
    Recorder* owner = nullptr;
    engine.Load([&](Scene& s) { owner = &Add(s.CreateObject("A"), "A"); });
    engine.Frame();
    // Empties the journal of what loading and the first frame wrote, so the comparisons below see
    // nothing but the sequence's own notes.
    Take();

    owner->StartCoroutine(NoWait(*owner));
    EXPECT_EQ(Take(), Journal{"A.all at once"});

    owner->StartCoroutine(ThreeSteps(*owner));
    EXPECT_EQ(Take(), Journal{"A.one"});
    engine.Frame();
    EXPECT_EQ(Take(), Journal{"A.two"});
    engine.Frame();
    EXPECT_EQ(Take(), Journal{"A.three"});
    // Frames after the last step must add nothing: a finished sequence is not resumed or
    // restarted.
    engine.RunFrames(3);
    EXPECT_EQ(Take(), Journal{});
}

enum class Clock { Scaled, Real, Frame };

// Waits once on the chosen clock, then stores the frame it woke in. The result goes out through a
// reference, so the caller's variable must live as long as the sequence can run; if the wait
// doesn't end, the variable keeps the value the caller gave it.
Routine WaitOnce(Recorder& owner, Clock clock, float seconds, std::int64_t& resumedAt) {
    switch (clock) {
        case Clock::Scaled:
            co_await platform::WaitForSeconds(seconds);
            break;
        case Clock::Real:
            co_await platform::WaitForSecondsRealtime(seconds);
            break;
        case Clock::Frame:
            co_await platform::NextFrame();
            break;
    }
    resumedAt = owner.scene().time().frameCount;
}

struct WaitCase {
    const char* name;
    Clock clock;
    float seconds;
    float timeScale;
    std::int64_t startFrame;    // started from Update in this frame
    std::int64_t resumedFrame;  // -1: not within 300 frames
    friend void PrintTo(const WaitCase& c, std::ostream* out) { *out << c.name; }
};

class WaitTest : public EngineTest, public ::testing::WithParamInterface<WaitCase> {};

// At 60 frames per second frame n starts at n/60 s; a wait is over in the first frame whose clock
// has reached the start time plus the wait.
TEST_P(WaitTest, ResumesInTheFirstFrameWhoseClockReachedTheEndOfTheWait) {
    const WaitCase& c = GetParam();
    // Doubles as the expected value of the frozen case: if the sequence is not resumed, nothing
    // overwrites it.
    std::int64_t resumedAt = -1;
    engine.Load([&](Scene& s) {
        // Set while loading, so the scale already holds in frame 0 and the clock runs at one rate
        // for the whole case.
        s.SetTimeScale(c.timeScale);
        Add(s.CreateObject("A"), "A").On(Hook::Update, [&](Recorder& self) {
            // Equality, not "at least", so Update starts a single sequence. With >= a new one
            // would start in each later frame and overwrite resumedAt.
            if (self.scene().time().frameCount == c.startFrame)
                self.StartCoroutine(WaitOnce(self, c.clock, c.seconds, resumedAt));
        });
    });
    // Covers frames 0 to 299, well beyond the latest expected resume in frame 150, so a wait that
    // ends too late is still seen with its real frame.
    engine.RunFrames(300);
    EXPECT_EQ(resumedAt, c.resumedFrame);
}

// Expected frames follow from the clock's rate. At half speed a frame adds 1/120 s of scaled time,
// so 0.5 s takes 60 frames; at double speed it adds 1/30 s, so 2 s takes 60 as well. Real waits
// ignore the scale: started in frame 10 at half speed, 0.5 s ends 30 frames later, in frame 40.
// From frame 30, at 0.5 s, a real wait of 2 s ends at 2.5 s, which is frame 150.
INSTANTIATE_TEST_SUITE_P(Routine, WaitTest,
                         ::testing::Values(WaitCase{"ScaledFromFrame0", Clock::Scaled, 1.5f, 1.0f, 0, 90},
                                           WaitCase{"ScaledFromFrame30", Clock::Scaled, 1.5f, 1.0f, 30, 120},
                                           WaitCase{"ScaledAtHalfSpeed", Clock::Scaled, 0.5f, 0.5f, 0, 60},
                                           WaitCase{"ScaledAtDoubleSpeed", Clock::Scaled, 2.0f, 2.0f, 0, 60},
                                           WaitCase{"ScaledFrozen", Clock::Scaled, 1.0f, 0.0f, 0, -1},
                                           WaitCase{"RealFromFrame0", Clock::Real, 1.5f, 1.0f, 0, 90},
                                           WaitCase{"RealQuarterSecond", Clock::Real, 0.25f, 1.0f, 0, 15},
                                           WaitCase{"RealFromFrame30", Clock::Real, 2.0f, 1.0f, 30, 150},
                                           WaitCase{"RealWhileFrozen", Clock::Real, 0.5f, 0.0f, 0, 30},
                                           WaitCase{"RealAtHalfSpeed", Clock::Real, 0.5f, 0.5f, 10, 40},
                                           WaitCase{"NextFrame", Clock::Frame, 0.0f, 1.0f, 7, 8}),
                         [](const ::testing::TestParamInfo<WaitCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(RoutineTest, ScaledWaitsFollowTimeScaleChangesWhileRealWaitsGoOn) {
    Recorder* owner = nullptr;
    std::int64_t scaledAt = -1;
    std::int64_t realAt = -1;
    engine.Load([&](Scene& s) { owner = &Add(s.CreateObject("A"), "A"); });
    engine.Frame();
    // Both started in frame 0 at time 0.
    owner->StartCoroutine(WaitOnce(*owner, Clock::Scaled, 1.0f, scaledAt));
    owner->StartCoroutine(WaitOnce(*owner, Clock::Real, 1.0f, realAt));
    // Runs frames 1 to 29, leaving both waits unfinished when the scale changes.
    engine.RunFrames(29);

    // A scale set between frames applies from the next frame on: frames 30 to 89 stand still, so
    // the scaled second ends 60 frames late.
    scene().SetTimeScale(0.0f);
    engine.Frame();
    // Read after frame 30 and not before it: that frame still moves the clock by the step of frame
    // 29, to 0.5 s. Its own step is zero, so from here the value can be compared exactly.
    const double frozenAt = scene().time().time;
    engine.RunFrames(59);
    EXPECT_EQ(scene().time().time, frozenAt);
    EXPECT_EQ(realAt, 60);
    EXPECT_EQ(scaledAt, -1);

    scene().SetTimeScale(1.0f);
    // Runs frames 90 to 129. Frame 90 still shows 0.5 s because the step before it was zero; frame
    // 91 is the first to move on, and the 30 steps up to frame 120 bring the scaled clock to 1 s.
    engine.RunFrames(40);
    EXPECT_EQ(scaledAt, 120);
}

enum class Ending { HideItself, HideParent, DestroyAtEndOfFrame, DestroyNow };

struct StopCase {
    const char* name;
    Ending ending;
    int ticksAfter;  // steps still taken after the ending was asked for between frames
    friend void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }
};

// Counts before it waits, so starting it adds one tick at once and each frame it lives through
// adds one more. It has no end of its own: something outside has to stop it.
Routine TickEveryFrame(int& ticks) {
    for (;;) {
        ++ticks;
        co_await platform::NextFrame();
    }
}

class StopTest : public EngineTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopTest, StopsForGoodWhenItsObjectStopsBeingActive) {
    const StopCase& c = GetParam();
    SceneObject* parent = nullptr;
    SceneObject* child = nullptr;
    Recorder* owner = nullptr;
    engine.Load([&](Scene& s) {
        parent = &s.CreateObject("P");
        child = &s.CreateObject("C", &parent->transform());
        owner = &Add(*child, "C");
    });
    engine.Frame();
    int ticks = 0;
    owner->StartCoroutine(TickEveryFrame(ticks));
    engine.RunFrames(5);
    // One tick from the start itself and one from each of the five frames.
    EXPECT_EQ(ticks, 6);

    switch (c.ending) {
        case Ending::HideItself:
            child->SetActive(false);
            break;
        case Ending::HideParent:
            // The child's own active flag stays set here; it becomes inactive through its parent
            // alone, and that must stop the sequence just the same.
            parent->SetActive(false);
            break;
        case Ending::DestroyAtEndOfFrame:
            // Deferred destruction leaves the object alive in the coming frame, so the sequence
            // takes one more step and the count ends at 7, while the other three endings leave it
            // at 6.
            scene().Destroy(*child);
            break;
        case Ending::DestroyNow:
            scene().DestroyImmediate(*child);
            break;
    }
    engine.RunFrames(5);
    EXPECT_EQ(ticks, 6 + c.ticksAfter);

    // After either kind of destruction the owner and child pointers no longer refer to living
    // objects, so the part that uses them again is kept to the two hiding cases.
    if (c.ending == Ending::HideItself || c.ending == Ending::HideParent) {
        // A sequence cannot be started on an inactive object, and showing the object again does
        // not bring the stopped one back.
        owner->StartCoroutine(TickEveryFrame(ticks));
        // Both are switched on whichever one was hidden, so the child is active in the hierarchy
        // in either case.
        child->SetActive(true);
        parent->SetActive(true);
        engine.RunFrames(5);
        EXPECT_EQ(ticks, 6);
        owner->StartCoroutine(TickEveryFrame(ticks));
        engine.RunFrames(2);
        // A new start works once the object is shown: 6 earlier ticks, one at the start and two
        // from the frames make 9. A revived old sequence would have pushed the count higher.
        EXPECT_EQ(ticks, 9);
    }
}

INSTANTIATE_TEST_SUITE_P(Routine, StopTest,
                         ::testing::Values(StopCase{"HideItself", Ending::HideItself, 0},
                                           StopCase{"HideParent", Ending::HideParent, 0},
                                           // The object lives to the end of the next frame.
                                           StopCase{"DestroyAtEndOfFrame", Ending::DestroyAtEndOfFrame, 1},
                                           StopCase{"DestroyNow", Ending::DestroyNow, 0}),
                         [](const ::testing::TestParamInfo<StopCase>& param) {
                             return std::string(param.param.name);
                         });

enum class SelfEnding { Deactivate, DestroyNow, DestroyAtEndOfFrame, StopAll };

// Ends its own run from inside, then goes on using its component until its next wait.
Routine EndItself(Recorder& owner, SelfEnding how) {
    // The first wait moves the ending into a frame, where the engine is resuming this very
    // sequence, instead of into the StartCoroutine call.
    co_await platform::NextFrame();
    switch (how) {
        case SelfEnding::Deactivate:
            owner.gameObject().SetActive(false);
            break;
        case SelfEnding::DestroyNow:
            owner.scene().DestroyImmediate(owner.gameObject());
            break;
        case SelfEnding::DestroyAtEndOfFrame:
            owner.scene().Destroy(owner.gameObject());
            break;
        case SelfEnding::StopAll:
            owner.StopAllCoroutines();
            break;
    }
    // The component's memory is still there for this step, but handles already tell the truth.
    owner.Note(platform::RefTo(owner) ? "after, handle live" : "after, handle none");
    // The point where the ending takes effect: the sequence suspends here and must not be resumed.
    // If it were, the note below would show up in the journal and fail the comparison.
    co_await platform::NextFrame();
    owner.Note("never");
}

struct SelfEndCase {
    const char* name;
    SelfEnding how;
    Journal journal;
    friend void PrintTo(const SelfEndCase& c, std::ostream* out) { *out << c.name; }
};

class SelfEndTest : public EngineTest, public ::testing::WithParamInterface<SelfEndCase> {};

TEST_P(SelfEndTest, RunsOnToItsNextWaitAndNoFurther) {
    const SelfEndCase& c = GetParam();
    SceneObject* object = nullptr;
    Recorder* owner = nullptr;
    engine.Load([&](Scene& s) {
        object = &s.CreateObject("A");
        owner = &Add(*object, "A");
    });
    engine.Frame();
    Take();
    // Taken while the object is alive. The raw pointer can't tell whether the object was destroyed
    // in the meantime, but the handle can.
    platform::Ref<SceneObject> handle = object->ref();
    owner->StartCoroutine(EndItself(*owner, c.how));
    engine.RunFrames(3);
    // True for Deactivate and StopAll, where the object survives. Making it active again checks
    // that this doesn't revive the sequence; under StopAll it was active all along, so the call
    // adds no OnEnable entry.
    if (handle) {
        handle->SetActive(true);
        engine.RunFrames(3);
    }
    EXPECT_EQ(Take(), c.journal);
}

// The place of the "after" note shows when the callbacks run. Deactivating and immediate
// destruction call them inside the request, before the note; deferred destruction calls them after
// the step, so the handle is still live when the note is written.
INSTANTIATE_TEST_SUITE_P(
    Routine, SelfEndTest,
    ::testing::Values(SelfEndCase{"Deactivate",
                                  SelfEnding::Deactivate,
                                  {"A.OnDisable", "A.after, handle live", "A.OnEnable"}},
                      SelfEndCase{"DestroyNow",
                                  SelfEnding::DestroyNow,
                                  {"A.OnDisable", "A.OnDestroy", "A.after, handle none"}},
                      SelfEndCase{"DestroyAtEndOfFrame",
                                  SelfEnding::DestroyAtEndOfFrame,
                                  {"A.after, handle live", "A.OnDisable", "A.OnDestroy"}},
                      SelfEndCase{"StopAll", SelfEnding::StopAll, {"A.after, handle live"}}),
    [](const ::testing::TestParamInfo<SelfEndCase>& param) { return std::string(param.param.name); });

Routine Inner(Recorder& owner, Clock clock) {
    owner.Note("inner begins in " + At(owner));
    // A wait of zero seconds must behave like NextFrame and give up the current frame, even though
    // its end time has already been reached.
    if (clock == Clock::Scaled)
        co_await platform::WaitForSeconds(0.0f);
    else
        co_await platform::NextFrame();
    owner.Note("inner resumes in " + At(owner));
}

// Starts both inner sequences from inside a running step. Each runs to its own first wait before
// StartCoroutine returns, so their "begins" notes come before "outer goes on".
Routine Outer(Recorder& owner) {
    co_await platform::NextFrame();
    owner.Note("outer resumes in " + At(owner));
    owner.StartCoroutine(Inner(owner, Clock::Scaled));
    owner.StartCoroutine(Inner(owner, Clock::Frame));
    owner.Note("outer goes on in " + At(owner));
}

TEST_F(RoutineTest, SequenceStartedInASequenceRunsAtOnceAndWaitsForTheNextFrame) {
    Recorder* owner = nullptr;
    engine.Load([&](Scene& s) { owner = &Add(s.CreateObject("A"), "A"); });
    engine.Frame();
    owner->StartCoroutine(Outer(*owner));
    // Outer waits before its first note, so clearing the journal after the start loses nothing of
    // the sequence.
    Take();
    engine.RunFrames(3);
    // The two inner sequences write identical text, so this fixes the frames and the nesting but
    // not which of the two resumes first.
    EXPECT_EQ(Take(), (Journal{"A.outer resumes in 1", "A.inner begins in 1", "A.inner begins in 1",
                               "A.outer goes on in 1", "A.inner resumes in 2", "A.inner resumes in 2"}));
}

}  // namespace
