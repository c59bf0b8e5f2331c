#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "backends/headless/HeadlessPlatform.h"
#include "engine/Engine.h"
#include "gameplay/GameplayManager.h"
#include "gameplay/WaterController.h"
#include "platform/Ui.h"
#include "platform/WaterBody.h"
#include "scene/GameContent.h"
#include "scene/GameResources.h"
#include "scene/GameScene.h"
#include "screens/GameplayPanel.h"
#include "screens/UIManager.h"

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

    // A normal drink of the first tea with `count` toppings of the free ones dropped in at once,
    // fifteen seconds on: the cup is full, the toppings have settled and the tilt is allowed.
    void FillCup(int count) {
        GameplayManager* gameplay = GameplayManager::Instance();
        gameplay->StartGame(7);
        const int free[] = {0, 1, 3, 4, 5, 7, 8, 9, 13};
        for (int i = 0; i < count; ++i) {
            const int id = free[i % 9];
            gameplay->InputTopping(
                platform.resources.LoadTemplate("Topping/Topping " + std::to_string(id) + "/GameObject"), id);
        }
        engine->RunFrames(60 * 15);
    }

    // Clicks the button `name` as a finger would and lets the screen answer for half a second.
    void Tap(std::string_view name) {
        platform::SceneObject* object = engine->scene().FindObject(name);
        if (object == nullptr) throw std::runtime_error("no " + std::string(name) + " in the scene");
        object->GetComponent<platform::UiButton>()->Click();
        engine->RunFrames(30);
    }

    // The gameplay screen at its busiest: past the loading screen, its ad and the menu, a normal
    // drink's cup full with 41 toppings, both lists open over it.
    void ShowBusiestGameplay() {
        engine->RunFrames(60 * 10);
        Tap("ButtonPlay");
        Tap("ButtonDrink");
        FillCup(41);
        KeepControlsShown();
        Tap("ButtonSelectTopping");
        Tap("ButtonSelectBG");
    }

    // While the phone is held over the tea is drunk; topped up before the drink would end, it
    // goes on being drunk for as long as a measurement takes.
    static void KeepTeaToDrink() {
        platform::WaterBody2D& tea = *WaterController::Instance()->zippyWater;
        if (tea.height < 8.0f) tea.height = WaterController::MAX_HEIGHT_WATER;
    }

    // Once the cup is full the gameplay screen's controls hide; the player brings them back with
    // a tap.
    static void KeepControlsShown() {
        GameplayPanel& panel = *UIManager::Instance()->gameplayPanel;
        if (!panel.panelCanHide->activeSelf()) panel.SetPanelCanHide(true);
    }
};
