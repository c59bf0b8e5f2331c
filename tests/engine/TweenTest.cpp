// Tweens: when they land on the 60 fps clock, which clock they follow, their curves, where they
// start from, and how they end (completion once, or silently with their target).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Tween.h"
#include "platform/Ui.h"
#include "tests/engine/EngineFixture.h"

namespace {

using enginetest::EngineTest;
using enginetest::Near;
using platform::Ease;
using platform::Scene;
using platform::SceneObject;
using platform::Tween;
using platform::Tweens;
using platform::Vector2;
using platform::Vector3;

constexpr std::int64_t kNever = -1;

// ---------------------------------------------------------------------------------------------
// Timing

struct TimingCase {
    const char* name;
    float duration;
    float timeScale;
    bool unscaled;
    std::int64_t landsInFrame;  // counted from 1, the first frame after the tween was made
    friend void PrintTo(const TimingCase& c, std::ostream* out) { *out << c.name; }
};

class TweenTimingTest : public EngineTest, public ::testing::WithParamInterface<TimingCase> {};

// A tween made between frames takes its first step in the next frame, and that step already
// takes the whole frame's time (no frame is spent only reading the start value): after its n-th
// frame it has seen n/60 s, so a 0.5 s tween lands in frame 30, not 31. Frame lengths are 1/60 s
// in single precision; summed as they come, sixty of them fall short of 1 s, and a one-second
// tween, or a half-second one at half speed, would take a frame too many.
TEST_P(TweenTimingTest, LandsInTheFirstFrameWhoseClockReachedTheDuration) {
    const TimingCase& c = GetParam();
    scene().SetTimeScale(c.timeScale);
    float value = -1.0f;
    std::int64_t completedIn = kNever;
    std::int64_t frames = 0;
    SceneObject& owner = scene().CreateObject("Owner");
    scene()
        .tweens()
        .Value(owner.ref(), {0.0f, 0.0f}, {1.0f, 0.0f}, c.duration, [&](Vector2 v) { value = v.x; })
        .SetEase(Ease::Linear)
        .SetUpdate(c.unscaled)
        .OnComplete([&] { completedIn = frames; });

    float before = -1.0f;
    while (frames < 400 && completedIn == kNever) {
        before = value;
        ++frames;
        engine.Frame();
    }
    EXPECT_EQ(completedIn, c.landsInFrame);
    if (c.landsInFrame == kNever) {
        // Frozen on the scaled clock: it sits at its start and stays in the runner.
        EXPECT_EQ(value, 0.0f);
        EXPECT_EQ(scene().tweens().running(), 1u);
        return;
    }
    EXPECT_EQ(value, 1.0f);  // exactly the end value
    if (c.landsInFrame > 1) {
        EXPECT_LT(before, 1.0f);
    }
    EXPECT_EQ(scene().tweens().running(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Tween, TweenTimingTest,
                         ::testing::Values(TimingCase{"HalfSecond", 0.5f, 1.0f, false, 30},
                                           TimingCase{"QuarterSecond", 0.25f, 1.0f, false, 15},
                                           TimingCase{"OneSecond", 1.0f, 1.0f, false, 60},
                                           TimingCase{"TwoSeconds", 2.0f, 1.0f, false, 120},
                                           TimingCase{"ScaledAtHalfSpeed", 0.5f, 0.5f, false, 60},
                                           TimingCase{"UnscaledAtHalfSpeed", 0.5f, 0.5f, true, 30},
                                           TimingCase{"ScaledWhileFrozen", 0.5f, 0.0f, false, kNever},
                                           TimingCase{"UnscaledWhileFrozen", 0.5f, 0.0f, true, 30},
                                           TimingCase{"ZeroDuration", 0.0f, 1.0f, false, 1},
                                           TimingCase{"ZeroDurationWhileFrozen", 0.0f, 0.0f, false, 1},
                                           TimingCase{"NegativeDurationIsZero", -1.0f, 1.0f, false, 1}),
                         [](const ::testing::TestParamInfo<TimingCase>& param) {
                             return std::string(param.param.name);
                         });

using TweenTest = EngineTest;

TEST_F(TweenTest, AScaledTweenWaitsOutAFreezeAndCarriesOnWhereItStopped) {
    SceneObject& box = scene().CreateObject("Box");
    scene().tweens().Move(box.transform(), {6.0f, 0.0f, 0.0f}, 0.5f).SetEase(Ease::Linear);
    engine.RunFrames(10);
    EXPECT_TRUE(Near(box.transform().position(), {2.0f, 0.0f, 0.0f}));

    // A pause menu freezes the game clock for a while.
    scene().SetTimeScale(0.0f);
    engine.RunFrames(100);
    EXPECT_TRUE(Near(box.transform().position(), {2.0f, 0.0f, 0.0f}));

    scene().SetTimeScale(1.0f);
    engine.RunFrames(19);
    EXPECT_LT(box.transform().position().x, 6.0f);
    engine.Frame();
    EXPECT_EQ(box.transform().position(), (Vector3{6.0f, 0.0f, 0.0f}));
    EXPECT_EQ(scene().tweens().running(), 0u);
}

TEST_F(TweenTest, ATweenMadeInAnUpdateTakesItsFirstStepInThatSameFrame) {
    // A button handler or a screen's Update starts its animation in the frame's per-frame calls;
    // the tween step of that very frame is its first.
    float value = -1.0f;
    std::int64_t madeIn = kNever;
    std::int64_t completedIn = kNever;
    auto& starter = Add(scene().CreateObject("Screen"), "Screen");
    starter.Once(enginetest::Recorder::Hook::Update, [&](enginetest::Recorder& self) {
        madeIn = self.scene().time().frameCount;
        self.scene()
            .tweens()
            .Value(RefTo(self), {0.0f, 0.0f}, {1.0f, 0.0f}, 0.5f, [&](Vector2 v) { value = v.x; })
            .SetEase(Ease::Linear)
            .OnComplete([&] { completedIn = self.scene().time().frameCount; });
    });
    engine.Frame();
    EXPECT_NEAR(value, 1.0f / 30.0f, 1e-5f);
    engine.RunFrames(40);
    EXPECT_EQ(completedIn - madeIn, 29);
}

// ---------------------------------------------------------------------------------------------
// Curves

struct EaseCase {
    Ease ease;
    const char* name;
    float atStart;
    float atHalf;
    float atEnd;
};

TEST(TweenEase, CurvesPassThroughTheirKnownValues) {
    // Back curves use the usual constant 1.70158, which overshoots by about 10 %.
    const std::array<EaseCase, 6> cases{{
        {Ease::Linear, "Linear", 0.0f, 0.5f, 1.0f},
        {Ease::InQuad, "InQuad", 0.0f, 0.25f, 1.0f},
        {Ease::OutQuad, "OutQuad", 0.0f, 0.75f, 1.0f},
        {Ease::InOutQuad, "InOutQuad", 0.0f, 0.5f, 1.0f},
        {Ease::InBack, "InBack", 0.0f, -0.0876975f, 1.0f},
        {Ease::OutBack, "OutBack", 0.0f, 1.0876975f, 1.0f},
    }};
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(platform::Evaluate(c.ease, 0.0f), c.atStart, 1e-6f);
        EXPECT_NEAR(platform::Evaluate(c.ease, 0.5f), c.atHalf, 1e-6f);
        EXPECT_NEAR(platform::Evaluate(c.ease, 1.0f), c.atEnd, 1e-6f);
    }
    EXPECT_NEAR(platform::Evaluate(Ease::InOutQuad, 0.25f), 0.125f, 1e-6f);
    EXPECT_NEAR(platform::Evaluate(Ease::InOutQuad, 0.75f), 0.875f, 1e-6f);

    // The overshoot of OutBack peaks near 1.0998 and InBack's wind-up mirrors it.
    float outPeak = 0.0f;
    float inDip = 0.0f;
    for (int i = 0; i <= 1000; ++i) {
        const float t = static_cast<float>(i) / 1000.0f;
        outPeak = std::max(outPeak, platform::Evaluate(Ease::OutBack, t));
        inDip = std::min(inDip, platform::Evaluate(Ease::InBack, t));
    }
    EXPECT_NEAR(outPeak, 1.0998f, 1e-3f);
    EXPECT_NEAR(inDip, -0.0998f, 1e-3f);
}

TEST_F(TweenTest, ATweenFollowsItsEaseAndOutQuadWhenItSetsNone) {
    float eased = -1.0f;
    float linear = -1.0f;
    float back = -1.0f;
    SceneObject& owner = scene().CreateObject("Owner");
    Tweens& tweens = scene().tweens();
    tweens.Value(owner.ref(), {0.0f, 0.0f}, {10.0f, 0.0f}, 0.5f, [&](Vector2 v) { eased = v.x; });
    tweens.Value(owner.ref(), {0.0f, 0.0f}, {10.0f, 0.0f}, 0.5f, [&](Vector2 v) { linear = v.x; })
        .SetEase(Ease::Linear);
    tweens.Value(owner.ref(), {0.0f, 0.0f}, {10.0f, 0.0f}, 0.5f, [&](Vector2 v) { back = v.x; })
        .SetEase(Ease::OutBack);
    engine.RunFrames(15);  // half way
    EXPECT_NEAR(eased, 7.5f, 1e-3f);
    EXPECT_NEAR(linear, 5.0f, 1e-3f);
    EXPECT_NEAR(back, 10.876975f, 1e-3f);
    // The overshoot is still there a frame before the end; the last step lands on the value.
    engine.RunFrames(14);
    EXPECT_GT(back, 10.0f);
    engine.Frame();
    EXPECT_EQ(back, 10.0f);
    EXPECT_EQ(eased, 10.0f);
    EXPECT_EQ(linear, 10.0f);
}

// ---------------------------------------------------------------------------------------------
// What each kind of tween animates

struct Targets {
    SceneObject* parent;
    SceneObject* element;  // a child of parent, with a rect and an image
    std::vector<float> values;
};

struct KindCase {
    const char* name;
    std::function<Tween&(Scene&, Targets&)> make;
    std::function<std::vector<float>(Targets&)> read;
    std::vector<float> start;
    std::vector<float> end;
    friend void PrintTo(const KindCase& c, std::ostream* out) { *out << c.name; }
};

class TweenKindTest : public EngineTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(TweenKindTest, AnimatesItsPropertyFromWhereItIsToExactlyTheEndValue) {
    const KindCase& c = GetParam();
    Targets targets{};
    targets.parent = &scene().CreateObject("Panel");
    targets.parent->transform().SetLocalPosition({10.0f, 0.0f, 0.0f});
    targets.parent->transform().SetLocalScale({2.0f, 2.0f, 1.0f});
    targets.element = &scene().CreateObject("Element", &targets.parent->transform());
    targets.element->transform().SetLocalPosition({1.0f, 1.0f, 0.0f});
    auto& rect = targets.element->AddComponent<platform::UiRect>();
    rect.sizeDelta = {100.0f, 50.0f};
    auto& image = targets.element->AddComponent<platform::UiImage>();
    image.alpha = 0.2f;
    image.fillAmount = 0.0f;
    int completions = 0;
    c.make(scene(), targets).SetEase(Ease::Linear).OnComplete([&] { ++completions; });

    engine.RunFrames(15);
    const std::vector<float> half = c.read(targets);
    ASSERT_EQ(half.size(), c.start.size());
    for (std::size_t i = 0; i < half.size(); ++i)
        EXPECT_NEAR(half[i], (c.start[i] + c.end[i]) / 2.0f, 1e-4f) << "component " << i;
    EXPECT_EQ(completions, 0);

    engine.RunFrames(15);
    const std::vector<float> end = c.read(targets);
    for (std::size_t i = 0; i < end.size(); ++i) EXPECT_NEAR(end[i], c.end[i], 1e-5f) << "component " << i;
    EXPECT_EQ(completions, 1);
    engine.RunFrames(30);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(scene().tweens().running(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Tween, TweenKindTest,
    ::testing::Values(
        // In world space: the parent's offset and scale do not bend the path.
        KindCase{"MoveInWorldSpace",
                 [](Scene& s, Targets& on) -> Tween& {
                     return s.tweens().Move(on.element->transform(), {0.0f, -4.0f, 0.0f}, 0.5f);
                 },
                 [](Targets& on) {
                     const Vector3 p = on.element->transform().position();
                     return std::vector<float>{p.x, p.y, p.z};
                 },
                 {12.0f, 2.0f, 0.0f},
                 {0.0f, -4.0f, 0.0f}},
        // In the parent's space: the parent's own scale stays out of it.
        KindCase{"ScaleIsLocal",
                 [](Scene& s, Targets& on) -> Tween& {
                     return s.tweens().Scale(on.element->transform(), {3.0f, 0.0f, 1.0f}, 0.5f);
                 },
                 [](Targets& on) {
                     const Vector3 k = on.element->transform().localScale();
                     return std::vector<float>{k.x, k.y, k.z};
                 },
                 {1.0f, 1.0f, 1.0f},
                 {3.0f, 0.0f, 1.0f}},
        KindCase{"FadeOfAnImage",
                 [](Scene& s, Targets& on) -> Tween& {
                     return s.tweens().Fade(*on.element->GetComponent<platform::UiImage>(), 1.0f, 0.5f);
                 },
                 [](Targets& on) {
                     return std::vector<float>{on.element->GetComponent<platform::UiImage>()->alpha};
                 },
                 {0.2f},
                 {1.0f}},
        KindCase{"FillOfAnImage",
                 [](Scene& s, Targets& on) -> Tween& {
                     return s.tweens().FillAmount(*on.element->GetComponent<platform::UiImage>(), 1.0f, 0.5f);
                 },
                 [](Targets& on) {
                     return std::vector<float>{on.element->GetComponent<platform::UiImage>()->fillAmount};
                 },
                 {0.0f},
                 {1.0f}},
        KindCase{
            "SizeOfARect",
            [](Scene& s, Targets& on) -> Tween& {
                return s.tweens().Size(*on.element->GetComponent<platform::UiRect>(), {300.0f, 0.0f}, 0.5f);
            },
            [](Targets& on) {
                const Vector2 d = on.element->GetComponent<platform::UiRect>()->sizeDelta;
                return std::vector<float>{d.x, d.y};
            },
            {100.0f, 50.0f},
            {300.0f, 0.0f}},
        KindCase{"PlainValue",
                 [](Scene& s, Targets& on) -> Tween& {
                     return s.tweens().Value(on.element->ref(), {-2.0f, 8.0f}, {2.0f, 0.0f}, 0.5f,
                                             [&on](Vector2 v) {
                                                 on.values = {v.x, v.y};
                                             });
                 },
                 [](Targets& on) { return on.values; },
                 {-2.0f, 8.0f},
                 {2.0f, 0.0f}}),
    [](const ::testing::TestParamInfo<KindCase>& param) { return std::string(param.param.name); });

// ---------------------------------------------------------------------------------------------
// Where a tween starts

TEST_F(TweenTest, TwoTweensMadeTogetherChainThroughTheStartValueEachTakesWhenItFirstRuns) {
    // An unlock popup pops in: snapped to nothing, then grown to full size, both in one handler.
    SceneObject& popup = scene().CreateObject("Popup");
    auto& opener = Add(popup, "Popup");
    opener.Once(enginetest::Recorder::Hook::Update, [](enginetest::Recorder& self) {
        self.scene().tweens().Scale(self.transform(), {0.0f, 0.0f, 0.0f}, 0.0f);
        self.scene().tweens().Scale(self.transform(), {1.0f, 1.0f, 1.0f}, 0.3f).SetEase(Ease::Linear);
    });
    std::vector<float> seen;
    for (int i = 0; i < 18; ++i) {
        engine.Frame();
        seen.push_back(popup.transform().localScale().x);
    }
    // Grows from 0 by 1/18 each frame, never shown at full size before the last step.
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_NEAR(seen[i], static_cast<float>(i + 1) / 18.0f, 1e-4f) << "frame " << i;
    EXPECT_EQ(popup.transform().localScale(), (Vector3{1.0f, 1.0f, 1.0f}));
}

TEST_F(TweenTest, ATweenStartsFromWhereItsTargetIsInItsFirstStepNotWhereItWasWhenMade) {
    SceneObject& coin = scene().CreateObject("Coin");
    scene().tweens().Move(coin.transform(), {0.0f, 10.0f, 0.0f}, 0.5f).SetEase(Ease::Linear);
    coin.transform().SetPosition({4.0f, 0.0f, 0.0f});  // placed by the same handler, afterwards
    engine.RunFrames(15);
    EXPECT_TRUE(Near(coin.transform().position(), {2.0f, 5.0f, 0.0f}));
}

// ---------------------------------------------------------------------------------------------
// How a tween ends

TEST_F(TweenTest, ACompletionRunsOnceAndTheTweensItMakesStartInTheNextFrame) {
    SceneObject& owner = scene().CreateObject("Owner");
    int completions = 0;
    std::int64_t completedIn = kNever;
    std::int64_t secondStartsIn = kNever;
    scene().tweens().Value(owner.ref(), {}, {1.0f, 0.0f}, 0.1f, nullptr).OnComplete([&] {
        ++completions;
        completedIn = frame();
        scene().tweens().Value(owner.ref(), {}, {1.0f, 0.0f}, 0.1f, [&](Vector2) {
            if (secondStartsIn == kNever) secondStartsIn = frame();
        });
    });
    engine.RunFrames(6);  // 0.1 s: frames 0 to 5
    EXPECT_EQ(completedIn, 5);
    EXPECT_EQ(secondStartsIn, kNever);
    engine.RunFrames(30);
    EXPECT_EQ(secondStartsIn, 6);
    EXPECT_EQ(completions, 1);

    // A pulse that restarts itself from its completion runs once a frame, not in a loop.
    int pulses = 0;
    std::function<void()> pulse = [&] {
        ++pulses;
        scene().tweens().Value(owner.ref(), {}, {}, 0.0f, nullptr).OnComplete(pulse);
    };
    scene().tweens().Value(owner.ref(), {}, {}, 0.0f, nullptr).OnComplete(pulse);
    engine.RunFrames(5);
    EXPECT_EQ(pulses, 5);
    EXPECT_EQ(scene().tweens().running(), 1u);
}

TEST_F(TweenTest, ATweenOfADestroyedTargetEndsWithoutCompleting) {
    // Destroyed between frames (taking effect at the end of the next one), destroyed at once by
    // an earlier tween's completion in the same step, and an owner of a value tween destroyed.
    SceneObject& closing = scene().CreateObject("Closing");
    auto& fading = closing.AddComponent<platform::UiImage>();
    SceneObject& dropped = scene().CreateObject("Dropped");
    SceneObject& owner = scene().CreateObject("Owner");
    auto& ownerComponent = Add(owner, "Owner");
    std::vector<std::string> completed;
    int valueCalls = 0;

    Tweens& tweens = scene().tweens();
    tweens.Fade(fading, 0.0f, 0.5f).OnComplete([&] { completed.push_back("fade"); });
    tweens.Value(ownerComponent.gameObject().ref(), {}, {}, 0.05f, nullptr).OnComplete([&] {
        completed.push_back("trigger");
        scene().DestroyImmediate(dropped);
    });
    tweens.Move(dropped.transform(), {5.0f, 0.0f, 0.0f}, 0.5f).OnComplete([&] {
        completed.push_back("move");
    });
    tweens.Value(RefTo(ownerComponent), {}, {1.0f, 1.0f}, 0.5f, [&](Vector2) { ++valueCalls; })
        .OnComplete([&] { completed.push_back("value"); });
    engine.RunFrames(2);
    EXPECT_EQ(tweens.running(), 4u);

    scene().Destroy(closing);
    engine.RunFrames(2);  // destroyed at the end of the first of these
    EXPECT_EQ(tweens.running(), 1u);

    scene().DestroyImmediate(owner);
    const int callsBefore = valueCalls;
    engine.RunFrames(60);
    EXPECT_EQ(valueCalls, callsBefore);
    EXPECT_EQ(completed, (std::vector<std::string>{"trigger"}));
    EXPECT_EQ(tweens.running(), 0u);
}

}  // namespace
