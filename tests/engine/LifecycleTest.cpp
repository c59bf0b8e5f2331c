// The order in which components are created, enabled, started, updated, disabled and destroyed,
// and what a frame does in which order.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/Rigidbody2DImpl.h"
#include "platform/Input.h"
#include "platform/Physics2D.h"
#include "tests/engine/EngineFixture.h"

namespace {

using enginetest::EngineTest;
using enginetest::Journal;
using enginetest::Recorder;
using Hook = Recorder::Hook;
using platform::Scene;
using platform::SceneObject;

using LifecycleTest = EngineTest;

// Covers the normal order with two components on one object, a child and a second root, so that
// order within an object, down the hierarchy and across roots all show in one journal.
TEST_F(LifecycleTest, LoadCreatesAndEnablesEverythingBeforeAnyStartWhichPrecedesTheFirstUpdate) {
    Recorder* a1 = nullptr;
    engine.Load([&](Scene& s) {
        SceneObject& a = s.CreateObject("A");
        a1 = &Add(a, "A1", true);
        Add(a, "A2", true);
        Add(s.CreateObject("AChild", &a.transform()), "C", true);
        Add(s.CreateObject("B"), "B", true);
        // Wiring done after AddComponent, as a load does it, is in place by Awake.
        a1->setting = 7;
    });
    // The field starts at -1 and the setting at 0, so reading 7 proves both that Awake ran and
    // that it ran after the assignment made at the end of the load callback.
    EXPECT_EQ(a1->settingSeenInAwake, 7);
    // Awake and OnEnable come in pairs, one component at a time: A1 is already enabled when A2
    // gets its Awake. Code in OnEnable can therefore not count on later components having been
    // created.
    EXPECT_EQ(Take(), (Journal{"A1.Awake", "A1.OnEnable", "A2.Awake", "A2.OnEnable", "C.Awake", "C.OnEnable",
                               "B.Awake", "B.OnEnable"}));

    engine.Frame();
    // The starts form a pass of their own before the updates: B has started before A1 gets its
    // first Update.
    EXPECT_EQ(Take(), (Journal{"A1.Start", "A2.Start", "C.Start", "B.Start", "A1.Update", "A2.Update",
                               "C.Update", "B.Update"}));
    engine.Frame();
    EXPECT_EQ(Take(), (Journal{"A1.Update", "A2.Update", "C.Update", "B.Update"}));
}

TEST_F(LifecycleTest, ComponentOnAnObjectThatStartsHiddenIsCreatedWhenFirstShown) {
    SceneObject* hidden = nullptr;
    engine.Load([&](Scene& s) {
        hidden = &s.CreateObject("H");
        Add(*hidden, "H", true);
        // The object is hidden after its component was added but still inside the load callback.
        // The hooks wait until the callback is done, so no Awake has run by then.
        hidden->SetActive(false);
    });
    engine.RunFrames(3);
    EXPECT_EQ(Take(), Journal{});

    hidden->SetActive(true);
    // Awake and OnEnable are delivered before SetActive returns, while Start waits for the next
    // frame.
    EXPECT_EQ(Take(), (Journal{"H.Awake", "H.OnEnable"}));
    engine.Frame();
    EXPECT_EQ(Take(), (Journal{"H.Start", "H.Update"}));

    hidden->SetActive(false);
    engine.Frame();
    EXPECT_EQ(Take(), Journal{"H.OnDisable"});

    // Shown again: enabled again, but never created or started a second time.
    hidden->SetActive(true);
    engine.Frame();
    EXPECT_EQ(Take(), (Journal{"H.OnEnable", "H.Update"}));

    scene().DestroyImmediate(*hidden);
    // The object is shown when it is destroyed, so OnDisable comes before OnDestroy.
    EXPECT_EQ(Take(), (Journal{"H.OnDisable", "H.OnDestroy"}));
}

TEST_F(LifecycleTest, ComponentsThatWereNeverCreatedGetNoHooksWhenDestroyed) {
    SceneObject* hidden = nullptr;
    engine.Load([&](Scene& s) {
        hidden = &s.CreateObject("H");
        Add(*hidden, "H");
        // HChild is switched on itself but sits below a hidden parent, so it is never active and
        // gets no Awake either.
        Add(s.CreateObject("HChild", &hidden->transform()), "HChild");
        hidden->SetActive(false);

        // The other arrangement: the parent is shown and the child itself is off.
        SceneObject& shown = s.CreateObject("S");
        SceneObject& off = s.CreateObject("Off", &shown.transform());
        Add(off, "Off");
        off.SetActive(false);
    });
    engine.Frame();
    // The two subtrees end in different ways, H by a direct destruction and S with Off by the
    // unloading in Quit. Neither way may send OnDestroy, or the quit message, to a component that
    // never had its Awake.
    scene().DestroyImmediate(*hidden);
    engine.Quit();
    EXPECT_EQ(Take(), Journal{});
}

TEST_F(LifecycleTest, ActivationCascadesToChildrenThatAreOnThemselves) {
    SceneObject* parent = nullptr;
    SceneObject* child = nullptr;
    SceneObject* off = nullptr;
    engine.Load([&](Scene& s) {
        parent = &s.CreateObject("P");
        Add(*parent, "P");
        child = &s.CreateObject("C", &parent->transform());
        Add(*child, "C");
        Add(s.CreateObject("G", &child->transform()), "G");
        off = &s.CreateObject("Off", &parent->transform());
        Add(*off, "Off");
        off->SetActive(false);
    });
    EXPECT_EQ(Take(), (Journal{"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable", "G.Awake", "G.OnEnable"}));
    engine.Frame();
    Take();

    parent->SetActive(false);
    // Hiding runs from the parent down to the grandchild, the same direction as showing. Off is
    // missing because it was not active before.
    EXPECT_EQ(Take(), (Journal{"P.OnDisable", "C.OnDisable", "G.OnDisable"}));
    // activeSelf is the object's own switch and is left alone by the parent; activeInHierarchy
    // also takes the ancestors into account. Keeping them apart lets C come back by itself when P
    // is shown again.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());

    // Switched on below a hidden parent: still inactive, so not created yet.
    off->SetActive(true);
    EXPECT_FALSE(off->activeInHierarchy());
    EXPECT_EQ(Take(), Journal{});

    parent->SetActive(true);
    // P, C and G were created during the load and are just enabled again. Off becomes active for
    // the first time here, so its Awake comes now, in its place after its siblings.
    EXPECT_EQ(Take(), (Journal{"P.OnEnable", "C.OnEnable", "G.OnEnable", "Off.Awake", "Off.OnEnable"}));

    // A child switched off by itself stays off when its parent is shown again.
    child->SetActive(false);
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_FALSE(child->activeInHierarchy());
    // The first two lines come from hiding C, which takes G with it. Hiding P then disables P and
    // Off alone, since C and G are already disabled, and showing P brings back just those two. G
    // is on itself but stays inactive below C.
    EXPECT_EQ(Take(), (Journal{"C.OnDisable", "G.OnDisable", "P.OnDisable", "Off.OnDisable", "P.OnEnable",
                               "Off.OnEnable"}));
}

TEST_F(LifecycleTest, ReparentingFollowsTheNewParentsActivation) {
    SceneObject* shown = nullptr;
    SceneObject* hidden = nullptr;
    SceneObject* mover = nullptr;
    SceneObject* sleeper = nullptr;
    engine.Load([&](Scene& s) {
        shown = &s.CreateObject("Shown");
        hidden = &s.CreateObject("Hidden");
        hidden->SetActive(false);
        mover = &s.CreateObject("Mover", &shown->transform());
        Add(*mover, "M");
        sleeper = &s.CreateObject("Sleeper", &hidden->transform());
        Add(*sleeper, "S");
    });
    engine.Frame();
    Take();

    // No switch is touched here: the new parent's state alone makes the object inactive, and the
    // hook comes before SetParent returns.
    mover->transform().SetParent(&hidden->transform());
    EXPECT_FALSE(mover->activeInHierarchy());
    EXPECT_EQ(Take(), Journal{"M.OnDisable"});

    mover->transform().SetParent(&shown->transform());
    EXPECT_EQ(Take(), Journal{"M.OnEnable"});
    // With no parent the object becomes a root, and its own switch alone decides. It was active
    // before and still is, so no hook may fire.
    mover->transform().SetParent(nullptr);
    EXPECT_TRUE(mover->activeInHierarchy());
    EXPECT_EQ(Take(), Journal{});

    // Never active so far: moving it under an active parent creates it.
    sleeper->transform().SetParent(&shown->transform(), false);
    EXPECT_EQ(Take(), (Journal{"S.Awake", "S.OnEnable"}));
    engine.Frame();
    // S has its first Start here, while M, which started in the first frame, is not started again
    // after its moves.
    EXPECT_EQ(Take(), Journal{"S.Start"});
}

TEST_F(LifecycleTest, ComponentAddedAtRunTimeIsCreatedAtOnceAndStartedInTheNextFrame) {
    SceneObject* host = nullptr;
    SceneObject* hidden = nullptr;
    engine.Load([&](Scene& s) {
        host = &s.CreateObject("Host");
        hidden = &s.CreateObject("Hidden");
        hidden->SetActive(false);
        // Once rather than On, because an action that stayed armed would add another component in
        // each later frame.
        Add(*host, "Old", true).Once(Hook::Update, [&](Recorder&) {
            // Added while the frame's updates run: created now, updated from the next frame.
            Add(*host, "InUpdate", true);
        });
    });
    Take();
    engine.Frame();
    // Awake and OnEnable of the new component run inside Old's Update, but its Start and Update
    // are missing: the frame does not pick up a component added during its own updates.
    EXPECT_EQ(Take(), (Journal{"Old.Start", "Old.Update", "InUpdate.Awake", "InUpdate.OnEnable"}));

    Add(*host, "Between", true);
    Add(*hidden, "OnHidden", true);
    EXPECT_EQ(Take(), (Journal{"Between.Awake", "Between.OnEnable"}));
    engine.Frame();
    // Both waiting components start first, in the order they were added, and then all three
    // update. OnHidden was added before this frame too, but its object is hidden, so it is neither
    // created nor started.
    EXPECT_EQ(Take(), (Journal{"InUpdate.Start", "Between.Start", "Old.Update", "InUpdate.Update",
                               "Between.Update"}));

    hidden->SetActive(true);
    EXPECT_EQ(Take(), (Journal{"OnHidden.Awake", "OnHidden.OnEnable"}));
}

TEST_F(LifecycleTest, StartWaitsForTheComponentToBeActiveAndRunsOnce) {
    SceneObject* object = nullptr;
    engine.Load([&](Scene& s) {
        object = &s.CreateObject("O");
        Add(*object, "O", true);
    });
    // Hidden after the load but before the first frame, so the component has been created and
    // enabled while its Start is still owed. The two frames must not deliver it.
    object->SetActive(false);
    engine.RunFrames(2);
    EXPECT_EQ(Take(), (Journal{"O.Awake", "O.OnEnable", "O.OnDisable"}));

    object->SetActive(true);
    object->SetActive(false);
    object->SetActive(true);
    engine.Frame();
    // The component is enabled twice before the frame, yet Start comes once: a second request made
    // by the second OnEnable must not lead to a second Start.
    EXPECT_EQ(Take(), (Journal{"O.OnEnable", "O.OnDisable", "O.OnEnable", "O.Start", "O.Update"}));

    object->SetActive(false);
    object->SetActive(true);
    engine.Frame();
    EXPECT_EQ(Take(), (Journal{"O.OnDisable", "O.OnEnable", "O.Update"}));
}

TEST_F(LifecycleTest, DestroyingASubtreeDisablesItAllThenDestroysItParentFirst) {
    SceneObject* parent = nullptr;
    engine.Load([&](Scene& s) {
        parent = &s.CreateObject("P");
        Add(*parent, "P1");
        Add(*parent, "P2");
        Add(s.CreateObject("C", &parent->transform()), "C");
    });
    engine.Frame();
    Take();
    scene().DestroyImmediate(*parent);
    // Two passes over the subtree: C is disabled before P1 gets its OnDestroy. An OnDestroy hook
    // therefore runs when the whole subtree has already been disabled.
    EXPECT_EQ(Take(), (Journal{"P1.OnDisable", "P2.OnDisable", "C.OnDisable", "P1.OnDestroy", "P2.OnDestroy",
                               "C.OnDestroy"}));
}

TEST_F(LifecycleTest, ApplicationMessagesReachEveryLiveActiveComponentAndQuitTearsTheSceneDown) {
    SceneObject* later = nullptr;
    engine.Load([&](Scene& s) {
        Add(s.CreateObject("A"), "A");
        later = &s.CreateObject("B");
        Add(*later, "B");
        SceneObject& hidden = s.CreateObject("H");
        Add(hidden, "H");
        hidden.SetActive(false);
    });
    engine.Frame();
    // B is hidden after it was created, unlike H, which was never created. The difference shows at
    // Quit, where B still gets its OnDestroy and H gets nothing.
    later->SetActive(false);
    Take();

    engine.Pause(true);
    engine.Pause(false);
    engine.Focus(false);
    engine.Focus(true);
    EXPECT_EQ(Take(), (Journal{"A.OnApplicationPause(true)", "A.OnApplicationPause(false)",
                               "A.OnApplicationFocus(false)", "A.OnApplicationFocus(true)"}));

    // Quit first tells the live components, then unloads the roots newest first.
    engine.Quit();
    EXPECT_TRUE(engine.hasQuit());
    // B is inactive, so it misses the quit message, and it was disabled earlier, so it gets
    // OnDestroy without OnDisable. A is still active and gets all three.
    EXPECT_EQ(Take(), (Journal{"A.OnApplicationQuit", "B.OnDestroy", "A.OnDisable", "A.OnDestroy"}));
    EXPECT_EQ(scene().objectCount(), 0u);

    // After Quit the engine runs no more frames: the frame count stands still, and neither a pause
    // nor a second Quit delivers a hook.
    const std::int64_t frameAtQuit = frame();
    engine.RunFrames(3);
    engine.Pause(true);
    engine.Quit();
    EXPECT_EQ(frame(), frameAtQuit);
    EXPECT_EQ(Take(), Journal{});
}

// Hooks that destroy objects, their own or another: the remaining hooks still come in order,
// and nothing touches freed memory (the sanitizer build checks that part).
enum class Victim { Own, Other };
// One row of the table: which hook of A1 acts, on which object, whether at once or at the end of
// the frame, and the journals expected from the load and from each of the two frames after it.
struct DestroyCase {
    const char* name;
    Hook hook;  // of A1, the first component of object A
    Victim victim;
    bool immediate;
    Journal atLoad;
    Journal firstFrame;
    Journal secondFrame;
    // GoogleTest finds this friend through argument-dependent lookup and prints the case by its
    // name instead of dumping the bytes of the struct.
    friend void PrintTo(const DestroyCase& c, std::ostream* out) { *out << c.name; }
};

class DestroyFromHookTest : public EngineTest, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyFromHookTest, RemainingHooksStillComeInOrder) {
    const DestroyCase& c = GetParam();
    engine.Load([&](Scene& s) {
        SceneObject& a = s.CreateObject("A");
        Recorder& a1 = Add(a, "A1", true);
        Add(a, "A2", true);
        SceneObject& b = s.CreateObject("B");
        Add(b, "B", true);
        SceneObject* victim = c.victim == Victim::Own ? &a : &b;
        const bool immediate = c.immediate;
        // The action is armed inside the load because Awake and OnEnable already run before Load
        // returns. It captures copies, since the locals of this callback are gone by the time of
        // Start or Update. When the victim is A, the recorder destroys itself from within its own
        // hook, so nothing may touch self after the call; Run works on a local copy of the action
        // for the same reason.
        a1.Once(c.hook, [victim, immediate](Recorder& self) {
            if (immediate)
                self.scene().DestroyImmediate(*victim);
            else
                self.scene().Destroy(*victim);
        });
    });
    EXPECT_EQ(Take(), c.atLoad);
    engine.Frame();
    EXPECT_EQ(Take(), c.firstFrame);
    engine.Frame();
    EXPECT_EQ(Take(), c.secondFrame);
}

// How to read the rows: when A1's Awake destroys A at once, A1 gets OnDestroy without OnDisable,
// as it was never enabled, and A2 has no lines because it was never created. When A1's Start
// destroys B, which has not started, B's last hooks come between A1.Start and A2.Start and B never
// starts or updates. In the deferred row A still lives through the whole first frame, and its last
// hooks follow B.Update. The final function names each test after its row, so the names must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Lifecycle, DestroyFromHookTest,
    ::testing::Values(
        DestroyCase{"AwakeDestroysItsOwnObjectNow",
                    Hook::Awake,
                    Victim::Own,
                    true,
                    {"A1.Awake", "A1.OnDestroy", "B.Awake", "B.OnEnable"},
                    {"B.Start", "B.Update"},
                    {"B.Update"}},
        DestroyCase{"AwakeDestroysALaterObjectNow",
                    Hook::Awake,
                    Victim::Other,
                    true,
                    {"A1.Awake", "A1.OnEnable", "A2.Awake", "A2.OnEnable"},
                    {"A1.Start", "A2.Start", "A1.Update", "A2.Update"},
                    {"A1.Update", "A2.Update"}},
        DestroyCase{"OnEnableDestroysItsOwnObjectNow",
                    Hook::OnEnable,
                    Victim::Own,
                    true,
                    {"A1.Awake", "A1.OnEnable", "A1.OnDisable", "A1.OnDestroy", "B.Awake", "B.OnEnable"},
                    {"B.Start", "B.Update"},
                    {"B.Update"}},
        DestroyCase{"StartDestroysItsOwnObjectNow",
                    Hook::Start,
                    Victim::Own,
                    true,
                    {"A1.Awake", "A1.OnEnable", "A2.Awake", "A2.OnEnable", "B.Awake", "B.OnEnable"},
                    {"A1.Start", "A1.OnDisable", "A2.OnDisable", "A1.OnDestroy", "A2.OnDestroy", "B.Start",
                     "B.Update"},
                    {"B.Update"}},
        DestroyCase{"StartDestroysAnObjectWaitingForItsStartNow",
                    Hook::Start,
                    Victim::Other,
                    true,
                    {"A1.Awake", "A1.OnEnable", "A2.Awake", "A2.OnEnable", "B.Awake", "B.OnEnable"},
                    {"A1.Start", "B.OnDisable", "B.OnDestroy", "A2.Start", "A1.Update", "A2.Update"},
                    {"A1.Update", "A2.Update"}},
        DestroyCase{"UpdateDestroysItsOwnObjectNow",
                    Hook::Update,
                    Victim::Own,
                    true,
                    {"A1.Awake", "A1.OnEnable", "A2.Awake", "A2.OnEnable", "B.Awake", "B.OnEnable"},
                    {"A1.Start", "A2.Start", "B.Start", "A1.Update", "A1.OnDisable", "A2.OnDisable",
                     "A1.OnDestroy", "A2.OnDestroy", "B.Update"},
                    {"B.Update"}},
        DestroyCase{"AwakeDestroysItsOwnObjectAtTheEndOfTheFrame",
                    Hook::Awake,
                    Victim::Own,
                    false,
                    {"A1.Awake", "A1.OnEnable", "A2.Awake", "A2.OnEnable", "B.Awake", "B.OnEnable"},
                    {"A1.Start", "A2.Start", "B.Start", "A1.Update", "A2.Update", "B.Update", "A1.OnDisable",
                     "A2.OnDisable", "A1.OnDestroy", "A2.OnDestroy"},
                    {"B.Update"}}),
    [](const ::testing::TestParamInfo<DestroyCase>& param) { return std::string(param.param.name); });

// The handle is copied into the coroutine and tested after the wait, so the note shows whether
// destruction came before or after the sequences of that frame.
platform::Routine NoteVictimNextFrame(Recorder& owner, platform::Ref<SceneObject> victim) {
    co_await platform::NextFrame();
    owner.Note(victim ? "sequence: victim still here" : "sequence: victim gone");
}

// One frame, step by step: input is read first (a component started in this frame sees this
// frame's press), then first-frame steps, per-frame calls, sequences whose wait is over,
// deferred destruction, the physics step and the render hook.
TEST_F(LifecycleTest, FrameRunsInputStartsUpdatesSequencesDestructionPhysicsThenRender) {
    platform::Rigidbody2D* body = nullptr;
    SceneObject* victim = nullptr;
    SceneObject* probeObject = nullptr;
    float yInUpdate = 0.0f;
    engine.Load([&](Scene& s) {
        body = &s.CreateObject("Body").AddComponent<engine::Rigidbody2DImpl>();
        victim = &s.CreateObject("Victim");
        // Runs while the victim is being destroyed. An exact comparison is right here: if no
        // physics step came in between, the height is the very value that Update stored.
        Add(*victim, "Victim").On(Hook::OnDestroy, [&](Recorder& self) {
            self.Note(body->transform().position().y == yInUpdate ? "body not stepped yet" : "body stepped");
        });
        probeObject = &s.CreateObject("Probe");
        Recorder& probe = Add(*probeObject, "Probe");
        // Acts in the second call of Frame() alone. It stores the body's height before asking for
        // the destruction, so the victim's OnDestroy and the render hook have a reference value
        // from the same frame.
        probe.On(Hook::Update, [&](Recorder& self) {
            if (self.scene().time().frameCount != 1) return;
            self.Note("Update");
            yInUpdate = body->transform().position().y;
            self.scene().Destroy(*victim);
        });
    });
    // A height below the one stored in Update means that the body has fallen in between, so the
    // physics step ran before rendering.
    engine.SetRenderHook([&](Scene&) {
        if (frame() == 1)
            journal.push_back(body->transform().position().y < yInUpdate ? "render: body stepped"
                                                                         : "render: body not stepped");
    });
    engine.Frame();

    Recorder& probe = *probeObject->GetComponent<Recorder>();
    // Started between the frames, so its wait ends in the frame under test, the same one in which
    // Probe's Update asks for the victim's destruction.
    probe.StartCoroutine(NoteVictimNextFrame(probe, victim->ref()));
    // Adding the component delivers its Awake and OnEnable here, and Take discards those lines.
    // Its Start is owed to the next frame, which makes it the earliest code of that frame able to
    // ask about the press.
    Add(*probeObject, "Late").On(Hook::Start, [](Recorder& self) {
        self.Note(self.scene().input().GetMouseButtonDown(0) ? "press seen" : "press not seen");
    });
    Take();
    // The press arrives before the frame begins. Were input read after the starts, Late would note
    // "press not seen".
    platform.input.PointerDown({10.0f, 20.0f});

    engine.Frame();
    // Each neighbouring pair fixes one boundary: the press is known at Start, Start precedes
    // Update, the sequence still finds the victim that Update gave up, the victim goes before the
    // body moves, and the body has moved by the time of rendering.
    EXPECT_EQ(Take(), (Journal{"Late.Start", "Late.press seen", "Probe.Update",
                               "Probe.sequence: victim still here", "Victim.OnDisable", "Victim.OnDestroy",
                               "Victim.body not stepped yet", "render: body stepped"}));
}

}  // namespace
