/*
 * Builds the game's scene and checks its structure: which objects exist, what they are named,
 * which screen shows first and which component refers to which. The fixture tests start from the
 * default scene and reach it through game.built, by object name or through the Instance accessors.
 * The definition tests hold their own SceneGame instead, because parts and callbacks have to be
 * set on game.definition before Build reads them. Frames then runs the scene where a check depends
 * on components having had their turn.
 */
#include "scene/GameScene.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ads/IronSourceDemoScript.h"
#include "foundation/AudioManager.h"
#include "foundation/SmartPool.h"
#include "gameplay/GameplayManager.h"
#include "gameplay/ShakePanel.h"
#include "gameplay/WaterController.h"
#include "platform/Resources.h"
#include "platform/Ui.h"
#include "scene/GameScreens.h"
#include "screens/DIYPanel.h"
#include "screens/GameplayPanel.h"
#include "screens/ListWaterPanel.h"
#include "screens/LoaddingPanel.h"
#include "screens/MainPanel.h"
#include "screens/PopupUnlockToppings.h"
#include "screens/SelectDrinkPanel.h"
#include "screens/UIManager.h"
#include "telemetry/FirebaseManager.h"
#include "tests/support/SceneGame.h"

namespace {

// GoogleTest makes a new fixture for each test, so a test that pours a tea or runs frames leaves
// nothing in the scene of the next. A test that changes the definition cannot use it, as SetUp has
// already built the scene by then.
class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override { game.Build(); }

    SceneGame game;
};

TEST_F(GameSceneTest, ResourcesAreReachableByTheirPaths) {
    const platform::Resources& r = game.scene().resources();
    EXPECT_TRUE(r.LoadSprite("Drink/Drink 7/UI"));
    EXPECT_TRUE(r.LoadSprite("Drink/Drink 7/texture"));
    EXPECT_TRUE(r.LoadTemplate("Topping/Topping 13/GameObject"));
    EXPECT_TRUE(r.LoadSprite("Topping/Topping 3/UI"));
    EXPECT_TRUE(r.LoadSprite("Topping/Topping 3/image"));
    EXPECT_TRUE(r.LoadSprite("BG/BG9"));
    // An unknown path gives an unset sprite rather than an error. Background names carry no space
    // before the number, unlike "Drink/Drink 7", so "BG/BG 5" finds nothing.
    EXPECT_FALSE(r.LoadSprite("BG/BG0"));
    EXPECT_FALSE(r.LoadSprite("BG/BG 5"));
}

TEST_F(GameSceneTest, ManagersComeFromTheSceneAndTheCameraShowsTwentyUnits) {
    WaterController* water = WaterController::Instance();
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water, game.built.water.get());
    EXPECT_EQ(water->gameObject().name(), "WaterController");
    EXPECT_EQ(water->listWater.size(), game.content.catalogue.teas().size());
    EXPECT_TRUE(water->spriteWater) << "the drink picture's renderer is taken when the controller is created";
    ASSERT_NE(SmartPool::Instance(), nullptr);
    EXPECT_EQ(SmartPool::Instance()->gameObject().name(), "SmartPool");
    ASSERT_NE(game.scene().mainCamera(), nullptr);
    // The orthographic size is half the visible height, so 10 shows 20 units from bottom to top.
    EXPECT_FLOAT_EQ(game.scene().mainCamera()->orthographicSize, 10.0f);
}

TEST_F(GameSceneTest, ATeaPoursIntoTheCupFromThePool) {
    WaterController* water = WaterController::Instance();
    water->FillWater(7);
    game.Frames(1);
    ASSERT_TRUE(water->zippyWater);
    const platform::SceneObject& body = water->zippyWater->gameObject();
    // The pool names a body after its tea with a two-digit counter from 00, so the first body of
    // tea 7 is "Tea 7_00"; its pool object is "Tea 7_pool".
    EXPECT_EQ(body.name(), "Tea 7_00");
    EXPECT_TRUE(body.transform().IsChildOf(water->transform()));
    EXPECT_FLOAT_EQ(body.transform().position().x, -13.26f);
    EXPECT_EQ(water->spriteWater->sprite, game.scene().resources().LoadSprite("Drink/Drink 7/texture"));
    EXPECT_TRUE(game.scene().FindObject("Tea 7_pool"));
}

TEST_F(GameSceneTest, TheGameOpensOnTheLoadingScreenWithEveryOtherScreenHidden) {
    // LoaddingPanel is left out of the list because it is the one screen expected to show.
    for (const char* name : {"MainPanel", "SelectDrinkPanel", "GameplayPanel", "ListWaterPanel", "DIYPanel",
                             "ShakePanel", "PopupUnlockToppings"}) {
        const platform::SceneObject* screen = game.scene().FindObject(name);
        ASSERT_NE(screen, nullptr) << name;
        // This looks at the whole chain of parents: the unlock popup sits under the gameplay
        // screen, so it counts as hidden while that screen is off, whatever its own flag says.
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

// Traces and the page's tests name the screens by this list, where a screen's place is its bit
// in the page's mask: each name must be the object the scene built for that screen, full screens
// first, so that a screen renamed or added in one place only shows up here.
TEST_F(GameSceneTest, TheExportedScreenNamesAreTheScreensTheSceneBuildsInTheirOrder) {
    const UIManager& ui = *game.built.screens;
    // Lets an unset component through as null, so that the loop below reports the missing screen
    // by its name instead of crashing here.
    const auto object = [](const auto* component) { return component ? &component->gameObject() : nullptr; };
    // The size comes from kNames: an entry too many does not compile, and an entry too few leaves
    // a null at the end. With the eight entries here, a ninth name would make built[8] null and
    // fail the first check of the loop. The loading screen is searched for among active
    // components, which works because it is shown at launch.
    const std::array<const platform::SceneObject*, GameScreens::kNames.size()> built = {
        object(game.scene().FindFirstActive<LoaddingPanel>()),
        object(ui.mainPanel.get()),
        object(ui.selectDrinkPanel.get()),
        object(ui.gameplayPanel.get()),
        object(ui.listWaterPanel.get()),
        object(ui.dIYPanel.get()),
        object(ui.shakePanel.get()),
        object(ui.gameplayPanel->popupUnlockToppings.get()),
    };
    for (std::size_t i = 0; i < built.size(); ++i) {
        ASSERT_NE(built[i], nullptr) << GameScreens::kNames[i];
        EXPECT_EQ(built[i]->name(), GameScreens::kNames[i]) << "screen " << i;
        // The lookup has to land on the very same object; a namesake found ahead of the screen
        // would be returned instead.
        EXPECT_EQ(game.scene().FindObject(GameScreens::kNames[i]), built[i]) << "one object by each name";
    }
    // The main screen's parent stands for the canvas, and the other full screens must share it.
    // The popup is not among them and is checked separately.
    const platform::Transform* canvas = built[GameScreens::Main]->transform().parent();
    for (std::size_t i = 0; i < GameScreens::kFullScreens; ++i)
        EXPECT_EQ(built[i]->transform().parent(), canvas) << GameScreens::kNames[i] << " fills the canvas";
    EXPECT_EQ(built[GameScreens::UnlockPopup]->transform().parent(),
              &built[GameScreens::Gameplay]->transform())
        << "the unlock popup is drawn over the gameplay screen";
}

TEST_F(GameSceneTest, EveryJoinBetweenTheSubsystemsLeadsToTheScenesOwnManagers) {
    const GameScene::Built& built = game.built;
    const WaterController& water = *built.water;
    EXPECT_EQ(water.gameplayManager.get(), built.gameplay.get());
    EXPECT_EQ(water.gameplayPanel.get(), built.screens->gameplayPanel.get());
    EXPECT_EQ(water.audioManager.get(), built.audio.get());
    EXPECT_EQ(water.adManager.get(), built.ads.get());

    const GameplayManager& gameplay = *built.gameplay;
    EXPECT_EQ(gameplay.uiManager.get(), built.screens.get());
    EXPECT_EQ(gameplay.gameplayPanel.get(), built.screens->gameplayPanel.get());
    EXPECT_EQ(gameplay.firebaseManager.get(), built.analytics.get());
    // Two unset references would compare equal, so the prompt must exist before the two pointers
    // are compared. The mixer below is checked first for the same reason.
    ASSERT_TRUE(gameplay.shakeToFillImage);
    EXPECT_EQ(gameplay.shakeToFillImage.get(), built.screens->gameplayPanel->shakeToFillImage.get())
        << "one prompt to shake, the gameplay screen's";

    const UIManager& ui = *built.screens;
    EXPECT_EQ(ui.bgGameplay.get(), gameplay.bgCurrent.get());
    ASSERT_TRUE(built.audio->audioMixer);
    EXPECT_EQ(ui.mainPanel->audioMixer.get(), built.audio->audioMixer.get());
    EXPECT_EQ(ui.shakePanel->firebaseManager.get(), built.analytics.get());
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
        // The exemption goes by object name alone, so another image given one of these names would
        // also be let off.
        if (!filledLater.contains(c.gameObject().name())) {
            EXPECT_TRUE(image->sprite) << c.gameObject().name() << " has no picture";
        }
        return true;
    });
    // Without a lower bound the test would pass on a scene where the visit met no images at all.
    EXPECT_GT(images, 40);
}

// A scene without one part: the part is absent, the contracts that lead to it stay unset and the
// rest of the scene is built and joined as usual.
TEST(GameDefinitionTest, APartLeftOutIsAbsentAndNothingLeadsToIt) {
    // One row for each part: the switch to turn off and the joins to check afterwards. Each row
    // checks joins that must survive, and all but the liquid's also check those that must be
    // unset.
    struct Case {
        const char* name;
        // A pointer to member, so that a single loop can clear a different flag for each row.
        bool GameDefinition::Parts::*part;
        const char* object;  // the part's object, which must be missing
        std::function<void(const GameScene::Built&)> expect;
    };
    const std::vector<Case> cases = {
        {"screens", &GameDefinition::Parts::screens, "UIManager",
         [](const GameScene::Built& b) {
             EXPECT_FALSE(b.water->gameplayPanel);
             EXPECT_FALSE(b.gameplay->uiManager);
             EXPECT_FALSE(b.gameplay->gameplayPanel);
             // The prompt to shake belongs to the gameplay screen, so it goes with the screens
             // although the gameplay manager refers to it.
             EXPECT_FALSE(b.gameplay->shakeToFillImage);
             EXPECT_TRUE(b.water->gameplayManager && b.water->audioManager && b.water->adManager);
             EXPECT_TRUE(b.gameplay->firebaseManager);
         }},
        {"ads", &GameDefinition::Parts::ads, "IronSourceDemoScript",
         [](const GameScene::Built& b) {
             EXPECT_FALSE(b.water->adManager);
             EXPECT_FALSE(b.openAds);
             EXPECT_TRUE(b.water->gameplayManager && b.water->gameplayPanel && b.water->audioManager);
         }},
        {"analytics", &GameDefinition::Parts::analytics, "End_Making_Boba",
         [](const GameScene::Built& b) {
             EXPECT_FALSE(b.gameplay->firebaseManager);
             EXPECT_FALSE(b.screens->shakePanel->firebaseManager);
             EXPECT_TRUE(b.gameplay->uiManager && b.gameplay->gameplayPanel);
         }},
        {"audio", &GameDefinition::Parts::audio, "AudioManager",
         [](const GameScene::Built& b) {
             EXPECT_FALSE(b.water->audioManager);
             EXPECT_FALSE(b.screens->mainPanel->audioMixer);
             EXPECT_TRUE(b.water->adManager);
         }},
        {"cup and drink", &GameDefinition::Parts::cupAndDrink, "GameplayManager",
         [](const GameScene::Built& b) {
             EXPECT_FALSE(b.water->gameplayManager);
             // The screens' background is the gameplay manager's bgCurrent, so it is lost with the
             // cup and drink.
             EXPECT_FALSE(b.screens->bgGameplay);
             EXPECT_FALSE(b.cup);
             EXPECT_TRUE(b.screens->steam && b.water->gameplayPanel);
         }},
        {"liquid", &GameDefinition::Parts::liquid, "WaterController",
         [](const GameScene::Built& b) {
             // The liquid is the side that holds the joins to the other managers, so only joins
             // among the remaining parts are checked and b.water is not touched.
             EXPECT_TRUE(b.gameplay->uiManager && b.gameplay->firebaseManager);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game for each row brings back the default parts, so exactly one is missing at a
        // time.
        SceneGame game;
        game.definition.parts.*c.part = false;
        game.Build();
        EXPECT_EQ(game.scene().FindObject(c.object), nullptr);
        c.expect(game.built);
        // Lets the components run with their references unset, so that one relying on the missing
        // part can fail here and not only at build time.
        game.Frames(2);
    }
}

TEST(GameDefinitionTest, WithoutTheLoadingScreenEveryScreenStartsHiddenAndEachIsHeardBeforeItsComponent) {
    SceneGame game;
    game.definition.parts.loadingScreen = false;
    std::vector<std::string> made;
    // Called while Build makes the screens, so it has to be set before. A screen that already had
    // its component would be recorded as "MainPanel too late", say, and the comparison of the
    // whole list would fail, which checks order and timing together.
    game.definition.onScreenMade = [&made](platform::SceneObject& screen) {
        const bool hasItsComponent =
            screen.GetComponent<MainPanel>() || screen.GetComponent<SelectDrinkPanel>() ||
            screen.GetComponent<GameplayPanel>() || screen.GetComponent<ListWaterPanel>() ||
            screen.GetComponent<DIYPanel>() || screen.GetComponent<ShakePanel>() ||
            screen.GetComponent<LoaddingPanel>();
        made.push_back(screen.name() + (hasItsComponent ? " too late" : ""));
    };
    game.Build();

    EXPECT_EQ(made, (std::vector<std::string>{"MainPanel", "SelectDrinkPanel", "GameplayPanel",
                                              "ListWaterPanel", "DIYPanel", "ShakePanel"}));
    EXPECT_EQ(game.scene().FindObject("LoaddingPanel"), nullptr);
    for (const std::string& name : made)
        EXPECT_FALSE(game.scene().FindObject(name)->activeInHierarchy()) << name;
    // 600 frames, ten seconds at sixty frames a second, give a late change of screen time to
    // happen.
    game.Frames(60 * 10);
    // The screen's own flag is read, so a hidden parent cannot be what makes this pass.
    EXPECT_FALSE(game.built.screens->mainPanel->gameObject().activeSelf())
        << "nothing hands over to the menu";
}

}  // namespace
