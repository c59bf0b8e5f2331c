// Liveness-checked handles: when they read as none, and that they never keep anything alive.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

#include "platform/host/SetActive.h"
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
using platform::Transform;

// The handle is a by-value parameter, so the coroutine keeps its own copy across the wait and
// tests it after resuming: the note tells whether the target is live in the next frame, not when
// the sequence began. The owner is held by reference and must still exist then.
platform::Routine NoteNextFrame(Recorder& owner, Ref<Recorder> watched) {
    co_await platform::NextFrame();
    owner.Note(watched ? "live in sequence" : "gone in sequence");
}

using HandleTest = EngineTest;

TEST_F(HandleTest, EveryHandleIntoADestroyedSubtreeReadsAsNone) {
    SceneObject* parent = nullptr;
    SceneObject* child = nullptr;
    SceneObject* sibling = nullptr;
    engine.Load([&](Scene& s) {
        SceneObject& root = s.CreateObject("Root");
        parent = &s.CreateObject("P", &root.transform());
        Add(*parent, "P");
        child = &s.CreateObject("C", &parent->transform());
        Add(*child, "C");
        sibling = &s.CreateObject("S", &root.transform());
    });
    // The handles are taken while their targets live. After the destruction below, the raw
    // pointers parent and child must not be dereferenced, so anything still needed from P has to
    // be fetched before it.
    const Ref<SceneObject> parentRef = parent->ref();
    const Ref<Recorder> parentComponent = RefTo(*parent->GetComponent<Recorder>());
    const Ref<Component> asComponent = parentComponent;
    const Ref<Transform> parentTransform = parent->transform().ref();
    const Ref<SceneObject> childRef = child->ref();
    const Ref<Recorder> childComponent = RefTo(*child->GetComponent<Recorder>());
    const Ref<Transform> childTransform = child->transform().ref();
    const Ref<SceneObject> copy = childRef;
    const Ref<SceneObject> siblingRef = sibling->ref();
    ASSERT_TRUE(parentRef && parentComponent && asComponent && parentTransform && childRef &&
                childComponent && childTransform && copy);
    EXPECT_EQ(&childTransform->gameObject(), child);
    // Root is reached through P while P still exists. Root itself is not destroyed, so this
    // reference stays usable for the checks at the end.
    Transform& root = parent->transform().parent()->gameObject().transform();

    scene().DestroyImmediate(*parent);

    for (bool live :
         {static_cast<bool>(parentRef), static_cast<bool>(parentComponent), static_cast<bool>(asComponent),
          static_cast<bool>(parentTransform), static_cast<bool>(childRef), static_cast<bool>(childComponent),
          static_cast<bool>(childTransform), static_cast<bool>(copy)})
        EXPECT_FALSE(live);
    EXPECT_EQ(childTransform.get(), nullptr);
    EXPECT_TRUE(childRef == nullptr);
    // Identity outlives the target: a dead handle still equals its copies, and only them.
    EXPECT_TRUE(copy == childRef);
    EXPECT_FALSE(copy == parentRef);

    ASSERT_TRUE(siblingRef);
    // P has left Root's child list: of the two children P and S, just S remains, and it has moved
    // from index 1 to index 0.
    EXPECT_EQ(root.childCount(), 1u);
    EXPECT_EQ(&root.GetChild(0), &siblingRef->transform());
    EXPECT_EQ(scene().FindObject("C"), nullptr);
}

TEST_F(HandleTest, ObjectDestroyedAtTheEndOfTheFrameStaysLiveUntilThen) {
    SceneObject* victim = nullptr;
    Recorder* watcher = nullptr;
    engine.Load([&](Scene& s) {
        // The closure captures the victim pointer by reference. It is still null when the action
        // is armed and is filled a few lines on, before the first Update can read it. Frame 1 is
        // the second call of Frame() below.
        Add(s.CreateObject("Destroyer"), "Destroyer").On(Hook::Update, [&](Recorder& self) {
            if (self.scene().time().frameCount != 1) return;
            // Twice on purpose: a second request for the same object is harmless.
            self.scene().Destroy(*victim);
            self.scene().Destroy(*victim);
        });
        victim = &s.CreateObject("Victim");
        Add(*victim, "Victim");
        watcher = &Add(s.CreateObject("Watcher"), "Watcher");
    });
    const Ref<SceneObject> handle = victim->ref();
    const Ref<Recorder> component = RefTo(*victim->GetComponent<Recorder>());
    watcher->On(Hook::Update, [&](Recorder& self) {
        if (self.scene().time().frameCount == 1) self.Note(handle ? "live in Update" : "gone in Update");
    });
    // This writes to the journal directly, so its line carries no label. With the ||, "gone" is
    // written only if neither the object's handle nor the component's is live.
    engine.SetRenderHook([&](Scene&) {
        if (frame() == 1) journal.push_back(handle || component ? "live at render" : "gone at render");
    });
    engine.Frame();
    // Started after the first frame, so its one-frame wait ends in the second, the frame that
    // destroys the victim. Take then drops the lines of the load and the first frame.
    watcher->StartCoroutine(NoteNextFrame(*watcher, component));
    Take();

    engine.Frame();
    // Updates and sequences still see the victim, its last hooks follow, and the render hook finds
    // it gone. OnDisable and OnDestroy come once each although Destroy was called twice.
    EXPECT_EQ(Take(), (Journal{"Watcher.live in Update", "Watcher.live in sequence", "Victim.OnDisable",
                               "Victim.OnDestroy", "gone at render"}));
    EXPECT_FALSE(handle);
    EXPECT_FALSE(component);
    EXPECT_EQ(scene().FindObject("Victim"), nullptr);
    engine.Frame();
    EXPECT_EQ(Take(), Journal{});
}

TEST_F(HandleTest, AsCastsToTheTargetsOwnTypeOrReadsAsNone) {
    SceneObject* object = nullptr;
    engine.Load([&](Scene& s) {
        object = &s.CreateObject("A");
        Add(*object, "A");
    });
    Recorder& recorder = *object->GetComponent<Recorder>();
    const Ref<Component> component = RefTo(recorder);
    const Ref<platform::Object> anything = object->ref();

    EXPECT_EQ(component.As<Recorder>().get(), &recorder);
    // The target is live here, so the empty result comes from the type alone: a Recorder is not a
    // Camera, just as the SceneObject below is not a Component.
    EXPECT_FALSE(component.As<platform::Camera>());
    EXPECT_EQ(anything.As<SceneObject>().get(), object);
    EXPECT_FALSE(anything.As<Component>());
    EXPECT_FALSE(Ref<Component>().As<Recorder>());

    const Ref<Recorder> cast = component.As<Recorder>();
    scene().DestroyImmediate(*object);
    EXPECT_FALSE(cast);
    EXPECT_FALSE(component.As<Recorder>());
    EXPECT_FALSE(anything.As<SceneObject>());
}

TEST_F(HandleTest, SetActiveThroughAHandleShowsItsObjectAndDoesNothingOnceItIsGone) {
    SceneObject* object = nullptr;
    SceneObject* other = nullptr;
    engine.Load([&](Scene& s) {
        object = &s.CreateObject("A");
        Add(*object, "A");
        other = &s.CreateObject("B");
    });
    const Ref<SceneObject> handle = object->ref();
    const Ref<Recorder> component = RefTo(*object->GetComponent<Recorder>());

    // A component's handle switches the object the component sits on, which is why A itself reads
    // as off afterwards.
    platform::SetActive(component, false);
    EXPECT_FALSE(object->activeSelf());
    platform::SetActive(handle, true);
    EXPECT_TRUE(object->activeSelf());
    EXPECT_TRUE(other->activeSelf());

    scene().DestroyImmediate(*object);
    // Both handles are dead by now and the third call gets a handle made from a null pointer. B is
    // the bystander that shows none of these calls switched something else off.
    platform::SetActive(handle, false);
    platform::SetActive(component, false);
    platform::SetActive(platform::RefOrNone<SceneObject>(nullptr), false);
    EXPECT_TRUE(other->activeSelf());
}

TEST_F(HandleTest, HandlesDoNotKeepTheirTargetsAlive) {
    // Tracked writes its flag through a pointer from its destructor, so both flags must outlive
    // the components.
    bool nowReleased = false;
    bool laterReleased = false;
    SceneObject* now = nullptr;
    SceneObject* later = nullptr;
    engine.Load([&](Scene& s) {
        now = &s.CreateObject("Now");
        now->AddComponent<Tracked>(nowReleased);
        later = &s.CreateObject("Later");
        later->AddComponent<Tracked>(laterReleased);
    });
    // Each object gets three component handles, made by RefTo, by copying and by the constructor
    // that takes the owning object, plus one to its transform. If one of them owned its target,
    // the flag would stay false.
    std::vector<Ref<Component>> held;
    std::vector<Ref<Transform>> transforms;
    for (SceneObject* o : {now, later}) {
        held.push_back(RefTo(*o->GetComponent<Tracked>()));
        held.push_back(held.back());
        held.push_back(Ref<Component>(*o, o->GetComponent<Tracked>()));
        transforms.push_back(o->transform().ref());
    }

    scene().DestroyImmediate(*now);
    EXPECT_TRUE(nowReleased);
    scene().Destroy(*later);
    EXPECT_FALSE(laterReleased);
    // Destroy alone released nothing; the memory goes during this frame, while the handles are
    // still held.
    engine.Frame();
    EXPECT_TRUE(laterReleased);
    for (const Ref<Component>& r : held) EXPECT_FALSE(r);
    for (const Ref<Transform>& r : transforms) EXPECT_FALSE(r);
}

// An object that can be built at a chosen address, so a test can put a new one where an old one was.
class Probe final : public platform::Object {};

TEST(HandleIdentity, AHandleToAGoneObjectNeverEqualsTheOneThatTookItsAddress) {
    alignas(Probe) unsigned char slot[sizeof(Probe)];
    // The deleter runs the destructor without freeing memory, because the object lives in the
    // stack array and a plain delete would be invalid on it.
    const auto destroyInPlace = [](Probe* p) { p->~Probe(); };
    std::shared_ptr<Probe> first(new (slot) Probe, destroyInPlace);
    const Ref<Probe> old = RefTo(*first);
    const Ref<Probe> copy = old;
    // Dropping the sole shared_ptr ends the first Probe's life, which must happen before a second
    // one is built in the same bytes.
    first.reset();
    const std::shared_ptr<Probe> second(new (slot) Probe, destroyInPlace);
    const Ref<Probe> current = RefTo(*second);

    // A comparison by stored address alone would call these two equal.
    EXPECT_FALSE(old == current) << "same address, another object";
    EXPECT_FALSE(current == old);
    EXPECT_TRUE(old == copy) << "a gone target still equals itself";
    EXPECT_TRUE(current == RefTo(*second));
    EXPECT_TRUE(Ref<Probe>() == Ref<Probe>());
}

}  // namespace
