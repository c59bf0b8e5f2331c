#include "scene/GameScene.h"

#include "foundation/SmartPool.h"
#include "gameplay/WaterController.h"
#include "platform/Resources.h"
#include "scene/GameResources.h"

void GameScene::Build(platform::Scene& scene, const Catalogue& catalogue) {
    BuildCamera(scene);
    scene.CreateObject("SmartPool").AddComponent<SmartPool>();
    BuildLiquid(scene, catalogue);
}

void GameScene::BuildCamera(platform::Scene& scene) {
    platform::SceneObject& camera = scene.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetPosition({0.0f, 0.0f, -10.0f});
    camera.AddComponent<platform::Camera>().orthographicSize = kOrthographicSize;
}

void GameScene::BuildLiquid(platform::Scene& scene, const Catalogue& catalogue) {
    platform::SceneObject& holder = scene.CreateObject("WaterController");
    auto& water = holder.AddComponent<WaterController>();

    // The drink picture behind the liquid, moved with the level.
    platform::SceneObject& picture = scene.CreateObject("Drink Picture", &holder.transform());
    picture.AddComponent<platform::SpriteRenderer>().sortingOrder = 1;
    picture.transform().SetPosition({0.0f, -10.07f, 0.0f});
    water.spriteMask = picture.transform().ref();

    for (const Catalogue::Tea& tea : catalogue.teas())
        water.listWater.push_back(GameResources::LiquidBody(tea));
    const platform::Resources& resources = scene.resources();
    water.audioFill = resources.LoadAudioClip("Audio/Fill");
    water.audioDrink = resources.LoadAudioClip("Audio/Drink");
    water.audioDrinkDone = resources.LoadAudioClip("Audio/DrinkDone");
}
