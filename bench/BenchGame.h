#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "backends/headless/HeadlessPlatform.h"
#include "engine/Engine.h"
#include "gameplay/GameplayManager.h"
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

    // A drink of `tea` with the cup's most toppings, 41, of the ones free from the start.
    void StartDrinkWithToppings(int tea) {
        GameplayManager* gameplay = GameplayManager::Instance();
        gameplay->StartGame(tea);
        const int free[] = {0, 1, 3, 4, 5, 7, 8, 9, 13};
        for (int i = 0; i < 41; ++i) {
            const int id = free[i % 9];
            gameplay->InputTopping(
                platform.resources.LoadTemplate("Topping/Topping " + std::to_string(id) + "/GameObject"), id);
        }
    }
};
