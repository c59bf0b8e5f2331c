#include "scene/GameScreens.h"

#include "engine/UiEventSystemImpl.h"
#include "gameplay/ShakePanel.h"
#include "platform/Resources.h"
#include "platform/Ui.h"
#include "scene/DiyScreens.h"
#include "scene/DrinkSelectionScreen.h"
#include "scene/GameplayScreen.h"
#include "scene/MenuScreens.h"
#include "scene/UiBuilder.h"
#include "screens/DIYPanel.h"
#include "screens/GameplayPanel.h"
#include "screens/ListWaterPanel.h"
#include "screens/LoaddingPanel.h"
#include "screens/MainPanel.h"
#include "screens/SelectDrinkPanel.h"
#include "screens/UIManager.h"

namespace {

// Shown over the gameplay screen when a DIY cup is full; its backdrop holds the taps.
ShakePanel& BuildShakeScreen(UiBuilder& ui, platform::SceneObject& canvas) {
    platform::SceneObject& screen =
        ui.Screen(GameScreens::Name(GameScreens::Shake), canvas, false, "UI/Shake/Backdrop");
    ui.Image("Phone", screen, {0.0f, 1.5f, 0.0f}, "UI/Shake/Phone");
    // Two lines under the phone, between the lists that may be open under the backdrop.
    ui.Text("Text", screen, {0.0f, -2.5f, 0.0f}, "Shake your phone to finish the drink!",
            UiBuilder::kOverGame, {GameplayScreen::kBetweenLists, 160.0f});
    auto& panel = screen.AddComponent<ShakePanel>();
    panel.audioShake = ui.scene().resources().LoadAudioClip("Audio/Shake");
    return panel;
}

}  // namespace

UIManager& GameScreens::Build(platform::Scene& scene, const GameDefinition& definition) {
    scene.CreateObject("EventSystem").AddComponent<engine::UiEventSystemImpl>();
    UiBuilder ui(scene, definition.onScreenMade);
    platform::SceneObject& canvas = ui.Group("Canvas", nullptr);
    canvas.AddComponent<platform::UiRect>().sizeDelta = {1080.0f, 1920.0f};

    platform::SceneObject& managerObject = scene.CreateObject("UIManager");
    auto& manager = managerObject.AddComponent<UIManager>();
    // Drawn in this order: each screen over those before it, the loading screen over them all.
    manager.mainPanel = platform::RefTo(MenuScreens::BuildMain(ui, canvas));
    // Handed to the drink selection build to be filled in, so it can join the manager's background
    // list only after that call; added earlier, it would be an empty reference.
    platform::Ref<platform::UiImage> mirror;
    manager.selectDrinkPanel = platform::RefTo(DrinkSelectionScreen::Build(ui, canvas, mirror));
    manager.listBGGameplay.push_back(mirror);
    manager.gameplayPanel = platform::RefTo(GameplayScreen::Build(ui, canvas));
    manager.listWaterPanel =
        platform::RefTo(DiyScreens::BuildLiquidList(ui, canvas, definition.catalogue.teas().size()));
    manager.dIYPanel = platform::RefTo(DiyScreens::BuildSlots(ui, canvas));
    manager.shakePanel = platform::RefTo(BuildShakeScreen(ui, canvas));
    // The manager gets no reference to this screen, so the returned panel is dropped, and without
    // the part the manager is wired just the same.
    if (definition.parts.loadingScreen) MenuScreens::BuildLoading(ui, canvas);
    manager.steam = BuildSteam(scene);
    return manager;
}

platform::Ref<platform::SpriteRenderer> GameScreens::BuildSteam(platform::Scene& scene) {
    // Over the background, behind the cup.
    auto& steam = scene.CreateObject("Steam").AddComponent<platform::SpriteRenderer>();
    steam.sprite = scene.resources().LoadSprite("Effect/Steam");
    steam.sortingOrder = -9;
    return platform::RefTo(steam);
}
