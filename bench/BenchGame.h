#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "backends/headless/HeadlessPlatform.h"
#include "engine/Engine.h"
#include "scene/GameContent.h"
#include "scene/GameResources.h"
#include "scene/GameScene.h"

// The real game scene on the headless backend, with recording switched off so only the game's
// own work is measured.
struct BenchGame {
    headless::HeadlessPlatform platform;
    std::unique_ptr<engine::Engine> engine;

    BenchGame() {
        std::string error;
        auto content = GameContent::Load(BUBBLETEA_RESOURCE_DIR, error);
        if (!content) throw std::runtime_error(error);
        platform.audio.SetRecording(false);
        GameResources::Register(*content, platform.resources);
        engine = std::make_unique<engine::Engine>(platform.backends());
        engine->Load([&](platform::Scene& scene) { GameScene::Build(scene, *content); });
        engine->Frame();
    }
};
