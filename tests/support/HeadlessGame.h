#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/headless/HeadlessPlatform.h"
#include "engine/Engine.h"
#include "platform/EngineHost.h"
#include "platform/Log.h"

// A headless engine for tests: the platform bundle, an engine on it with the log captured, and
// helpers to build a scene and step it. The platform is declared first so it outlives the engine.
struct HeadlessGame {
    headless::HeadlessPlatform platform;
    engine::Engine engine{platform.backends()};

    HeadlessGame() { engine.scene().log().SetCapture(true); }

    platform::Scene& scene() { return engine.scene(); }
    void Load(const std::function<void(platform::Scene&)>& build) { engine.Load(build); }
    void Frames(std::int64_t n = 1) { engine.RunFrames(n); }

    // Messages of the captured log lines at `level`, in order.
    std::vector<std::string> Lines(platform::LogLevel level) {
        std::vector<std::string> out;
        for (const auto& line : scene().log().captured())
            if (line.level == level) out.push_back(line.message);
        return out;
    }
};
