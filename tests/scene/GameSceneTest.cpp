#include "scene/GameScene.h"

#include <gtest/gtest.h>

#include "foundation/SmartPool.h"
#include "gameplay/WaterController.h"
#include "platform/Resources.h"
#include "scene/GameResources.h"
#include "tests/support/HeadlessGame.h"

namespace {

class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        auto loaded = GameContent::Load(BUBBLETEA_RESOURCE_DIR, error);
        ASSERT_TRUE(loaded) << error;
        content = *loaded;
        GameResources::Register(content.catalogue, game.platform.resources);
        game.Load([&](platform::Scene& s) { GameScene::Build(s, content); });
    }

    HeadlessGame game;
    GameContent content;
};

TEST_F(GameSceneTest, ResourcesAreReachableByTheirPaths) {
    const platform::Resources& r = game.scene().resources();
    EXPECT_TRUE(r.LoadSprite("Drink/Drink 7/UI"));
    EXPECT_TRUE(r.LoadSprite("Drink/Drink 7/texture"));
    EXPECT_TRUE(r.LoadTemplate("Topping/Topping 13/GameObject"));
    EXPECT_TRUE(r.LoadSprite("Topping/Topping 3/UI"));
    EXPECT_TRUE(r.LoadSprite("Topping/Topping 3/image"));
    EXPECT_TRUE(r.LoadSprite("BG/BG9"));
    EXPECT_FALSE(r.LoadSprite("BG/BG0"));
    EXPECT_FALSE(r.LoadSprite("BG/BG 5"));
}

TEST_F(GameSceneTest, ManagersComeFromTheSceneAndTheCameraShowsTwentyUnits) {
    WaterController* water = WaterController::Instance();
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->gameObject().name(), "WaterController");
    EXPECT_EQ(water->listWater.size(), content.catalogue.teas().size());
    EXPECT_TRUE(water->spriteWater) << "the drink picture's renderer is taken when the controller is created";
    ASSERT_NE(SmartPool::Instance(), nullptr);
    EXPECT_EQ(SmartPool::Instance()->gameObject().name(), "SmartPool");
    ASSERT_NE(game.scene().mainCamera(), nullptr);
    EXPECT_FLOAT_EQ(game.scene().mainCamera()->orthographicSize, 10.0f);
}

TEST_F(GameSceneTest, ATeaPoursIntoTheCupFromThePool) {
    WaterController* water = WaterController::Instance();
    water->FillWater(7);
    game.Frames(1);
    ASSERT_TRUE(water->zippyWater);
    const platform::SceneObject& body = water->zippyWater->gameObject();
    EXPECT_EQ(body.name(), "Tea 7_00");
    EXPECT_TRUE(body.transform().IsChildOf(water->transform()));
    EXPECT_FLOAT_EQ(body.transform().position().x, -13.26f);
    EXPECT_EQ(water->spriteWater->sprite, game.scene().resources().LoadSprite("Drink/Drink 7/texture"));
    EXPECT_TRUE(game.scene().FindObject("Tea 7_pool"));
}

}  // namespace
