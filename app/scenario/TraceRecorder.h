#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/scenario/TraceWriter.h"
#include "platform/EngineHost.h"
#include "platform/Resources.h"
#include "services/ServiceReport.h"

class InvariantChecker;
class SmartPool;
class WaterController;

namespace headless {
struct HeadlessPlatform;
}

// Puts everything a run does that a player or a service could notice into the trace: the
// backends' sounds, mixer changes, preference writes, gravity and log lines, the services' calls
// and results, the reminders, the pool's traffic, and the liquid's states and probes.
class TraceRecorder final : public platform::Component {
public:
    // Hooks the backends of `platform` and the scene's log up to `trace`: call it while the scene
    // is being built, before any component is created, so the start-up's effects are traced.
    // The recorder must stay alive (it is a component of the scene) while they can call it.
    // The preference writes, service reports and log lines go to `checks` too, which must
    // outlive the scene as `trace` does.
    void AttachBackends(headless::HeadlessPlatform& platform, TraceWriter& trace, InvariantChecker& checks);
    // Hooks the game's managers up, once the scene is loaded.
    void AttachGame();
    // Stops listening: what happens after this (the scene's teardown) is not traced.
    void Detach();

    // Liquid probes every `seconds` of game time from now; 0 stops them.
    void SetProbeInterval(double seconds);
    void Step(std::string_view text, int line);
    // Called after every frame: state changes of the liquid and due probes.
    void AfterFrame();
    // Called after every step, which may have changed the liquid's state between frames.
    void CheckLiquid();
    // Screens and popups shown and hidden, and what the screens show: the lists open or closed,
    // the carousel's tea, the liquid marked on the DIY list, the gameplay background.
    void CheckScreens();
    TraceWriter::Record Write(std::string_view type);
    // The bodies that joined the world since the last record, which wait for the next one (the
    // pool names an object after its body has joined): for the end of a step that may be the last.
    void WriteJoins();

protected:
    void OnDestroy() override { Detach(); }

private:
    void AttachAudio(headless::HeadlessPlatform& platform);
    void AttachPreferences(headless::HeadlessPlatform& platform);
    void AttachPhysics(headless::HeadlessPlatform& platform);
    void AttachServices(headless::HeadlessPlatform& platform);
    void AttachLog();
    std::int64_t Frame() const;
    void WriteLiquid(std::string_view type);
    static void AddLiquid(TraceWriter::Record& record, const WaterController& water);
    // How many toppings are in play and inside the cup, the lowest, the highest and the fastest.
    void AddToppings(TraceWriter::Record& record);
    void WriteProbe();
    void CheckShownValues();
    void WriteService(std::string_view type, const services::ServiceFields& fields);

    // Both outlive the scene: the session declares them before its engine.
    headless::HeadlessPlatform* platform_ = nullptr;
    TraceWriter* trace_ = nullptr;
    InvariantChecker* checks_ = nullptr;
    platform::Ref<SmartPool> pool_;
    struct Watched {
        platform::Ref<platform::SceneObject> object;
        std::optional<bool> shown;
    };
    std::vector<Watched> screens_;
    std::optional<bool> toppingListOpen_;
    std::optional<bool> backgroundListOpen_;
    std::optional<int> carouselTea_;
    std::optional<int> liquidChosen_;
    platform::SpriteRef background_;  // written as its name
    // Bodies that joined the world since the last record, written before the next one.
    struct Join {
        platform::Ref<platform::SceneObject> object;
        std::string name;  // as it was, should the object be gone by then
        std::int64_t frame;
        double time;
    };
    std::vector<Join> joins_;
    int lastState_ = -1;
    double probeInterval_ = 0.0;
    double nextProbe_ = 0.0;
};
