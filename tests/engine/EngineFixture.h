#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backends/headless/HeadlessPlatform.h"
#include "engine/Engine.h"
#include "platform/EngineHost.h"

namespace enginetest {

// What the components of a test did, in order: "<name>.<Hook>" or "<name>.<note>".
using Journal = std::vector<std::string>;

// A component that writes every hook it receives into the test's journal and then runs the
// action the test armed for that hook, if any. Update is journalled only when asked for, so
// that tests about other hooks are not flooded with one line per frame.
class Recorder : public platform::Component {
public:
    enum class Hook { Awake, OnEnable, Start, Update, OnDisable, OnDestroy };
    using Action = std::function<void(Recorder&)>;

    Recorder(std::string label, Journal& journal) : label_(std::move(label)), journal_(&journal) {}

    const std::string& label() const { return label_; }
    void Note(std::string_view what) { journal_->push_back(label_ + "." + std::string(what)); }

    // Runs `action` every time `hook` is delivered, right after it is journalled.
    void On(Hook hook, Action action) { actions_[static_cast<std::size_t>(hook)] = std::move(action); }
    // The same, once: the action is dropped before its first run (Run calls a copy, so clearing
    // the slot does not free the closure that is running).
    void Once(Hook hook, Action action) {
        On(hook, [this, hook, action = std::move(action)](Recorder& self) {
            actions_[static_cast<std::size_t>(hook)] = nullptr;
            action(self);
        });
    }

    bool journalUpdates = false;
    int setting = 0;              // set by a recipe or a load after AddComponent
    int settingSeenInAwake = -1;  // what Awake found there

protected:
    void Awake() override {
        settingSeenInAwake = setting;
        Deliver(Hook::Awake, "Awake");
    }
    void OnEnable() override { Deliver(Hook::OnEnable, "OnEnable"); }
    void Start() override { Deliver(Hook::Start, "Start"); }
    void Update() override {
        if (journalUpdates) Note("Update");
        Run(Hook::Update);
    }
    void OnDisable() override { Deliver(Hook::OnDisable, "OnDisable"); }
    void OnDestroy() override { Deliver(Hook::OnDestroy, "OnDestroy"); }
    void OnApplicationPause(bool paused) override {
        Note(paused ? "OnApplicationPause(true)" : "OnApplicationPause(false)");
    }
    void OnApplicationFocus(bool focused) override {
        Note(focused ? "OnApplicationFocus(true)" : "OnApplicationFocus(false)");
    }
    void OnApplicationQuit() override { Note("OnApplicationQuit"); }

private:
    void Deliver(Hook hook, std::string_view name) {
        Note(name);
        Run(hook);
    }
    void Run(Hook hook) {
        // Copied: the action may re-arm or clear its own slot.
        if (Action action = actions_[static_cast<std::size_t>(hook)]) action(*this);
    }

    std::string label_;
    Journal* journal_;  // owned by the test, which outlives the engine
    std::array<Action, 6> actions_{};
};

// An engine on the headless platform at 60 frames per second. The journal is declared first and
// the engine last, so the hooks of the engine's teardown still have a journal to write to.
class EngineTest : public ::testing::Test {
protected:
    Journal journal;
    headless::HeadlessPlatform platform;
    engine::Engine engine{platform.backends()};

    platform::Scene& scene() { return engine.scene(); }
    Recorder& Add(platform::SceneObject& object, std::string label) {
        return object.AddComponent<Recorder>(std::move(label), journal);
    }
    Recorder& Add(platform::SceneObject& object, std::string label, bool journalUpdates) {
        Recorder& r = Add(object, std::move(label));
        r.journalUpdates = journalUpdates;
        return r;
    }
    // The journal so far, which starts afresh.
    Journal Take() { return std::exchange(journal, {}); }
    std::int64_t frame() { return scene().time().frameCount; }
};

inline ::testing::AssertionResult Near(platform::Vector3 actual, platform::Vector3 expected,
                                       float tolerance = 1e-4f) {
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    std::ostringstream out;
    out << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within " << tolerance
        << " of (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
    return ::testing::AssertionFailure() << out.str();
}

// Difference of two angles about the view axis, in (-180, 180].
inline float DegreesApart(float a, float b) {
    return std::remainder(a - b, 360.0f);
}

inline ::testing::AssertionResult SameHeading(platform::Quaternion actual, float expectedDegrees,
                                              float toleranceDegrees = 1e-3f) {
    const float degrees = actual.ViewAxisDegrees();
    if (std::fabs(DegreesApart(degrees, expectedDegrees)) <= toleranceDegrees)
        return ::testing::AssertionSuccess();
    std::ostringstream out;
    out << "heading " << degrees << " deg, expected " << expectedDegrees << " deg";
    return ::testing::AssertionFailure() << out.str();
}

// Flags the release of its memory, so a test can tell whether and when it happens.
class Tracked final : public platform::Component {
public:
    explicit Tracked(bool& released) : released_(&released) {}
    ~Tracked() override { *released_ = true; }

private:
    bool* released_;
};

}  // namespace enginetest
