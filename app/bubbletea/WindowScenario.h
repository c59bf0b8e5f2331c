#pragma once

#include <optional>

#include "app/bubbletea/Screenshot.h"
#include "app/scenario/Scenario.h"
#include "app/scenario/TraceWriter.h"
#include "scene/GameContent.h"

namespace sdl2 {
class GameWindow;
}

// A scenario played in the window: the scenario runner's own deterministic steps on the headless
// game, each frame drawn and shown at the pace of real time, the trace written as the headless
// game writes it. Closing the window quits the game where the run is. Unless `realTime`, the
// frames follow each other as fast as the window draws them, for screenshots and checks.
class WindowScenario {
public:
    // The process's exit status: 0, or 1 when the scenario failed or the screenshot was not written.
    static int Play(const GameContent& content, const Scenario& scenario, TraceWriter::Format format,
                    sdl2::GameWindow& window, const std::optional<Screenshot>& shot, bool realTime);
};
