#include "scene/GameScene.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "foundation/SmartPool.h"
#include "gameplay/WaterController.h"
#include "platform/Resources.h"
#include "platform/Ui.h"
#include "scene/GameResources.h"
#include "screens/UIManager.h"
#include "tests/support/HeadlessGame.h"

namespace {

class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        auto loaded = GameContent::Load(BUBBLETEA_RESOURCE_DIR, error);
        ASSERT_TRUE(loaded) << error;
        content = *loaded;
        GameResources::Register(content, game.platform.resources);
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

TEST_F(GameSceneTest, TheGameOpensOnTheLoadingScreenWithEveryOtherScreenHidden) {
    for (const char* name : {"MainPanel", "SelectDrinkPanel", "GameplayPanel", "ListWaterPanel", "DIYPanel",
                             "ShakePanel", "PopupUnlockToppings"}) {
        const platform::SceneObject* screen = game.scene().FindObject(name);
        ASSERT_NE(screen, nullptr) << name;
        EXPECT_FALSE(screen->activeInHierarchy()) << name;
    }
    EXPECT_TRUE(game.scene().FindObject("LoaddingPanel")->activeInHierarchy());

    const UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->mainPanel && ui->selectDrinkPanel && ui->gameplayPanel && ui->dIYPanel &&
                ui->listWaterPanel && ui->shakePanel);
    ASSERT_TRUE(ui->bgGameplay);
    EXPECT_EQ(ui->bgGameplay->gameObject().name(), "Background") << "the world background behind the cup";
    EXPECT_EQ(ui->listBGGameplay.size(), 1u);
    EXPECT_TRUE(ui->steam);
}

TEST_F(GameSceneTest, EveryPictureTheScreensShowAtLaunchIsInTheResourceTree) {
    // These take their pictures from the game when it shows them.
    const std::set<std::string> filledLater{"TeaImage A", "TeaImage B", "TeaImage C", "IconTopping",
                                            "IconBG",     "IconWater",  "ImageWater"};
    int images = 0;
    game.scene().VisitComponents([&](platform::Component& c) {
        const auto* image = dynamic_cast<const platform::UiImage*>(&c);
        if (image == nullptr) return true;
        ++images;
        if (!filledLater.contains(c.gameObject().name())) {
            EXPECT_TRUE(image->sprite) << c.gameObject().name() << " has no picture";
        }
        return true;
    });
    EXPECT_GT(images, 40);
}

}  // namespace
