// Destruction while the engine is calling the game: a component that destroys itself or another
// during the walk, destruction from OnDisable and OnDestroy, a frame's batch of destructions and
// the scene's teardown. The hooks still come in order, nothing touches freed memory (the
// sanitizer build checks that part), the memory is released once nothing runs on it any more,
// and calling a component takes no reference to it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/engine/EngineFixture.h"

namespace {

using enginetest::EngineTest;
using enginetest::Journal;
using enginetest::Recorder;
using enginetest::Tracked;
using Hook = Recorder::Hook;
using platform::Component;
using platform::Ref;
using platform::RefTo;
using platform::Scene;
using platform::SceneObject;

// Notes how many owning pointers it has whenever the engine calls it: the walk is meant to call
// it without taking one of its own.
class OwnerCounter final : public Component {
public:
    explicit OwnerCounter(Journal& journal) : journal_(&journal) {}
    void Note(const char* hook) {
        journal_->push_back(std::string(hook) + " owners " + std::to_string(weak_from_this().use_count()));
    }

protected:
    void Start() override { Note("Start"); }
    void Update() override {
        if (!updated_) Note("Update");
        updated_ = true;
    }
    void OnApplicationPause(bool) override { Note("OnApplicationPause"); }
    void OnApplicationFocus(bool) override { Note("OnApplicationFocus"); }

private:
    Journal* journal_;
    bool updated_ = false;
};

platform::Routine NoteOwners(OwnerCounter& self) {
    co_await platform::NextFrame();
    self.Note("sequence");
}

using DestructionTest = EngineTest;

TEST_F(DestructionTest, CallingAComponentTakesNoReferenceToIt) {
    OwnerCounter* counter = nullptr;
    engine.Load([&](Scene& s) { counter = &s.CreateObject("C").AddComponent<OwnerCounter>(journal); });
    counter->StartCoroutine(NoteOwners(*counter));
    engine.Frame();
    engine.Frame();
    engine.Pause(true);
    engine.Focus(false);
    // The one owner is the object's own pointer to it.
    EXPECT_EQ(Take(), (Journal{"Start owners 1", "Update owners 1", "sequence owners 1",
                               "OnApplicationPause owners 1", "OnApplicationFocus owners 1"}));
}

TEST_F(DestructionTest, ComponentThatDestroysItsOwnObjectInUpdateStillReadsItsStateAfterwards) {
    SceneObject* own = nullptr;
    engine.Load([&](Scene& s) {
        own = &s.CreateObject("Own");
        Add(*own, "A", true).Once(Hook::Update, [](Recorder& self) {
            self.scene().DestroyImmediate(self.gameObject());
            // Still its memory, flagged: the walk that called it is still on the stack.
            self.Note(self.gameObject().destroyed() && !self.isActiveAndEnabled() ? "reads destroyed"
                                                                                  : "reads live");
            self.Note(self.gameObject().name());
        });
        Add(*own, "A2", true);
        Add(s.CreateObject("Later"), "B", true);
    });
    engine.Frame();
    EXPECT_EQ(Take(), (Journal{"A.Awake", "A.OnEnable", "A2.Awake", "A2.OnEnable", "B.Awake", "B.OnEnable",
                               "A.Start", "A2.Start", "B.Start", "A.Update", "A.OnDisable", "A2.OnDisable",
                               "A.OnDestroy", "A2.OnDestroy", "A.reads destroyed", "A.Own", "B.Update"}));
    EXPECT_EQ(scene().objectCount(), 1u);
    engine.Frame();
    EXPECT_EQ(Take(), Journal{"B.Update"});
}

TEST_F(DestructionTest, ObjectDestroyedByAnotherDuringTheWalkIsSkippedAndReleasedWhenTheWalkEnds) {
    bool laterReleased = false;
    bool earlierReleased = false;
    SceneObject* earlier = nullptr;
    SceneObject* later = nullptr;
    engine.Load([&](Scene& s) {
        earlier = &s.CreateObject("Earlier");
        Add(*earlier, "E", true);
        earlier->AddComponent<Tracked>(earlierReleased);
        Add(s.CreateObject("Killer"), "K", true).Once(Hook::Update, [&](Recorder& self) {
            // One later in the walk, one already called in it.
            self.scene().DestroyImmediate(*later);
            self.scene().DestroyImmediate(*earlier);
            self.Note(laterReleased || earlierReleased ? "released during the walk" : "kept during the walk");
        });
        later = &s.CreateObject("Later");
        Add(*later, "L", true);
        later->AddComponent<Tracked>(laterReleased);
        Add(s.CreateObject("Last"), "Z", true);
    });
    engine.Frame();
    EXPECT_EQ(Take(), (Journal{"E.Awake",
                               "E.OnEnable",
                               "K.Awake",
                               "K.OnEnable",
                               "L.Awake",
                               "L.OnEnable",
                               "Z.Awake",
                               "Z.OnEnable",
                               "E.Start",
                               "K.Start",
                               "L.Start",
                               "Z.Start",
                               "E.Update",
                               "K.Update",
                               "L.OnDisable",
                               "L.OnDestroy",
                               "E.OnDisable",
                               "E.OnDestroy",
                               "K.kept during the walk",
                               "Z.Update"}));
    EXPECT_TRUE(laterReleased);
    EXPECT_TRUE(earlierReleased);
    engine.Frame();
    EXPECT_EQ(Take(), (Journal{"K.Update", "Z.Update"}));
}

TEST_F(DestructionTest, OnDisableThatDestroysItsOwnObjectEndsTheDeactivation) {
    SceneObject* object = nullptr;
    engine.Load([&](Scene& s) {
        object = &s.CreateObject("O");
        Add(*object, "A").Once(Hook::OnDisable, [](Recorder& self) {
            self.scene().DestroyImmediate(self.gameObject());
        });
        Add(*object, "B");
        Add(s.CreateObject("Child", &object->transform()), "C");
        Add(s.CreateObject("Other"), "D");
    });
    engine.Frame();
    Take();
    const Ref<SceneObject> handle = object->ref();
    object->SetActive(false);
    EXPECT_EQ(Take(), (Journal{"A.OnDisable", "B.OnDisable", "C.OnDisable", "A.OnDestroy", "B.OnDestroy",
                               "C.OnDestroy"}));
    EXPECT_FALSE(handle);
    EXPECT_EQ(scene().objectCount(), 1u);
    engine.Frame();
    EXPECT_EQ(Take(), Journal{});
}

// A frame's batch: the requests are served in the order they were made, each object's subtree
// disabled and then destroyed before the next; what the hooks destroy now is gone before its
// turn comes; what they ask for at the end of the frame follows the batch.
TEST_F(DestructionTest, ABatchOfDestructionsInOneFrameKeepsTheHookOrder) {
    std::vector<SceneObject*> o;
    engine.Load([&](Scene& s) {
        for (const char* name : {"A", "B", "C", "D", "E", "F", "G"}) {
            o.push_back(&s.CreateObject(name));
            Add(*o.back(), name, true);
        }
        Add(s.CreateObject("A child", &o[0]->transform()), "Ac");
        Add(s.CreateObject("Survivor"), "S", true);
    });
    engine.Frame();
    Take();

    // C goes at once from B's OnDisable; D asks for G at the end of the frame from its OnDestroy.
    Recorder& b = *o[1]->GetComponent<Recorder>();
    b.Once(Hook::OnDisable, [&](Recorder& self) { self.scene().DestroyImmediate(*o[2]); });
    o[3]->GetComponent<Recorder>()->Once(Hook::OnDestroy,
                                         [&](Recorder& self) { self.scene().Destroy(*o[6]); });
    o[0]->GetComponent<Recorder>()->Once(Hook::Update, [&](Recorder& self) {
        for (SceneObject* victim :
             {o[4], o[0], o[1], o[2], o[3], o[0], &o[0]->transform().GetChild(0).gameObject()})
            self.scene().Destroy(*victim);
        self.Note("asked");
    });
    engine.Frame();
    EXPECT_EQ(Take(), (Journal{"A.Update",    "A.asked",     "B.Update",     "C.Update",    "D.Update",
                               "E.Update",    "F.Update",    "G.Update",     "S.Update",    "E.OnDisable",
                               "E.OnDestroy", "A.OnDisable", "Ac.OnDisable", "A.OnDestroy", "Ac.OnDestroy",
                               "B.OnDisable", "C.OnDisable", "C.OnDestroy",  "B.OnDestroy", "D.OnDisable",
                               "D.OnDestroy", "G.OnDisable", "G.OnDestroy"}));
    EXPECT_EQ(scene().objectCount(), 2u);
    EXPECT_EQ(scene().FindObject("A"), nullptr);
    EXPECT_EQ(scene().FindObject("F"), o[5]);

    // The walk keeps the creation order of those left, and components enabled now come last.
    Add(*o[5], "F2", true);
    engine.Frame();
    EXPECT_EQ(Take(), (Journal{"F2.Awake", "F2.OnEnable", "F2.Start", "F.Update", "S.Update", "F2.Update"}));
}

TEST_F(DestructionTest, ComponentsDestroyedBeforeTheirFirstFrameNeverStart) {
    engine.Load([&](Scene& s) { Add(s.CreateObject("Spawner"), "Spawner"); });
    engine.Frame();
    Take();
    Recorder& spawner = *scene().FindObject("Spawner")->GetComponent<Recorder>();
    spawner.Once(Hook::Update, [&](Recorder& self) {
        std::vector<SceneObject*> made;
        for (const char* name : {"N1", "N2", "N3"}) {
            made.push_back(&self.scene().CreateObject(name));
            Add(*made.back(), name);
        }
        self.scene().DestroyImmediate(*made[0]);
        self.scene().Destroy(*made[2]);
    });
    engine.Frame();
    EXPECT_EQ(Take(),
              (Journal{"N1.Awake", "N1.OnEnable", "N2.Awake", "N2.OnEnable", "N3.Awake", "N3.OnEnable",
                       "N1.OnDisable", "N1.OnDestroy", "N3.OnDisable", "N3.OnDestroy"}));
    engine.Frame();
    EXPECT_EQ(Take(), Journal{"N2.Start"});
}

// Teardown goes root by root, newest first, also through roots that its own hooks create or
// make out of a child.
TEST_F(DestructionTest, TeardownTakesTheNewestRootFirstEvenWhenHooksAddRoots) {
    SceneObject* adopted = nullptr;
    engine.Load([&](Scene& s) {
        SceneObject& r1 = s.CreateObject("R1");
        Add(r1, "R1");
        Add(s.CreateObject("R2"), "R2").Once(Hook::OnDestroy, [this](Recorder& self) {
            Add(self.scene().CreateObject("Made"), "Made");
        });
        Add(s.CreateObject("R3"), "R3").Once(Hook::OnDestroy, [&adopted](Recorder&) {
            adopted->transform().SetParent(nullptr);
        });
        adopted = &s.CreateObject("Adopted", &r1.transform());
        Add(*adopted, "K");
    });
    engine.Frame();
    Take();
    engine.Quit();
    EXPECT_EQ(Take(), (Journal{"R1.OnApplicationQuit", "K.OnApplicationQuit", "R2.OnApplicationQuit",
                               "R3.OnApplicationQuit", "R3.OnDisable", "R3.OnDestroy", "K.OnDisable",
                               "K.OnDestroy", "R2.OnDisable", "R2.OnDestroy", "Made.Awake", "Made.OnEnable",
                               "Made.OnDisable", "Made.OnDestroy", "R1.OnDisable", "R1.OnDestroy"}));
    EXPECT_EQ(scene().objectCount(), 0u);
}

// Many objects come and go: the scene's lists keep their order through the holes destruction
// leaves in them and through their compaction.
TEST_F(DestructionTest, ManyDestructionsKeepTheOrderOfWhatIsLeft) {
    std::vector<Recorder*> recorders;
    engine.Load([&](Scene& s) {
        for (int i = 0; i < 40; ++i)
            recorders.push_back(&Add(s.CreateObject("O" + std::to_string(i)), "R" + std::to_string(i), true));
    });
    engine.Frame();
    Take();
    // All but every fifth, some now and some at the end of the frame, from outside and inside a frame.
    for (int i = 0; i < 40; ++i) {
        if (i % 5 == 0) continue;
        SceneObject& o = recorders[static_cast<std::size_t>(i)]->gameObject();
        if (i % 2 == 0)
            scene().DestroyImmediate(o);
        else
            scene().Destroy(o);
    }
    // Those asked for at the end of the frame still have this frame's Update.
    engine.Frame();
    Take();
    engine.Frame();
    Journal expected;
    for (int i = 0; i < 40; i += 5) expected.push_back("R" + std::to_string(i) + ".Update");
    EXPECT_EQ(Take(), expected);
    EXPECT_EQ(scene().objectCount(), 8u);

    std::vector<std::string> names;
    scene().VisitObjects([&names](SceneObject& o) {
        names.push_back(o.name());
        return true;
    });
    EXPECT_EQ(names, (std::vector<std::string>{"O0", "O5", "O10", "O15", "O20", "O25", "O30", "O35"}));
    Add(scene().CreateObject("New"), "New", true);
    EXPECT_EQ(scene().objectCount(), 9u);
    Take();
    engine.Frame();
    expected.insert(expected.begin(), "New.Start");
    expected.push_back("New.Update");
    EXPECT_EQ(Take(), expected);
}

}  // namespace
