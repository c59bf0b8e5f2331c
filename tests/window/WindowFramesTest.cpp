#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "backends/sdl2/Accelerometer.h"
#include "backends/sdl2/GameControllers.h"
#include "backends/sdl2/RealTimeClock.h"
#include "backends/sdl2/SdlInput.h"
#include "gameplay/GameplayManager.h"
#include "gameplay/Spaceship.h"
#include "gameplay/WaterController.h"
#include "platform/WaterBody.h"
#include "platform/host/SpriteRenderer.h"
#include "scene/DrinkSelectionScreen.h"
#include "screens/ButtonToppingGameplay.h"
#include "screens/GameplayPanel.h"
#include "screens/SelectDrinkPanel.h"
#include "screens/UIManager.h"
#include "tests/support/DifferingRows.h"
#include "tests/window/WindowTest.h"

namespace {

// The loading screen's cup (3 x 4.2 units at 0, 0.5) fills from the bottom: below its fill
// level the frame shows the cup, above it what is behind the cup.
TEST_F(WindowTest, TheLoadingCupShowsUpToItsFill) {
    Build();
    platform::UiImage& cup = *Object("IconCup").GetComponent<platform::UiImage>();
    // Inside the glass, between its floor and its rim.
    constexpr float kFloor = -1.2f;
    constexpr float kRim = 2.2f;
    int looked = 0;
    for (; cup.fillAmount < 0.9f; Seconds(0.4)) {
        cup.enabled = false;
        Show();
        const sdl2::Surface behind = std::move(shot);
        cup.enabled = true;
        Show();
        EXPECT_GT(Share({-5.4f, -9.8f, -3.5f, -7.0f}, Near(SpriteRgb("UI/Loading/Background"), 14)), 0.6)
            << "the backdrop fills the screen";
        const float level = -1.6f + 4.2f * cup.fillAmount;
        if (level - 0.6f > kFloor) {
            EXPECT_GT(ChangedShare(*behind, {-0.6f, level - 0.6f, 0.6f, level - 0.2f}), 0.8)
                << cup.fillAmount;
            ++looked;
        }
        if (level + 0.6f < kRim) {
            EXPECT_LT(ChangedShare(*behind, {-0.6f, level + 0.2f, 0.6f, level + 0.6f}), 0.05)
                << cup.fillAmount;
            ++looked;
        }
    }
    EXPECT_GT(looked, 4) << "the fill was seen on its way";
}

// The first frame is drawn straight into the window, where the picture lands on whole pixels at
// its own size, and the frames after it through the picture's texture: the loading screen shows
// the same pixels either way, to the last one (tests/sdl2/GameWindowTest.cpp has a window with
// bars beside the picture).
TEST_F(WindowTest, TheFirstFrameDrawnStraightShowsWhatThePictureShows) {
    Build();
    std::string error;
    window->Draw(game.scene(), 0.0f, view);
    const sdl2::Letterbox::Rect d = view.destination();
    ASSERT_EQ(d.x, std::floor(d.x)) << "the picture on whole pixels, so that it is drawn straight";
    ASSERT_EQ(d.y, std::floor(d.y));
    ASSERT_EQ(d.width, static_cast<float>(view.pictureSize().width));
    const sdl2::Surface straight = window->Capture(error);
    ASSERT_NE(straight, nullptr) << error;
    // The same scene again, its pictures still the first frame's, through the picture.
    window->Draw(game.scene(), 0.0f, view);
    const sdl2::Surface through = window->Capture(error);
    ASSERT_NE(through, nullptr) << error;
    ASSERT_EQ(straight->w, through->w);
    ASSERT_EQ(straight->h, through->h);
    EXPECT_EQ(DifferingRows(*straight, *through), 0) << "rows that differ, of " << straight->h;
}

// The menu's buttons in their colours where the screen puts them, over the menu's backdrop.
TEST_F(WindowTest, TheMenuShowsItsButtonsOverItsBackdrop) {
    BuildOnMenu();
    Show();
    // Play is 5 x 1.8 units at (0, -0.5), DIY the same at (0, -3); their labels are in the middle.
    EXPECT_GT(Share({-2.2f, -1.0f, -1.4f, 0.0f}, Near(SpriteRgb("UI/Button/Play"), 40)), 0.6);
    EXPECT_GT(Share({1.4f, -3.5f, 2.2f, -2.5f}, Near(SpriteRgb("UI/Button/DIY"), 40)), 0.6);
    EXPECT_GT(Share({-2.0f, 0.8f, 2.0f, 1.6f}, Near(SpriteRgb("UI/Menu/Background"), 30)), 0.6)
        << "between the logo and Play";
}

// The centred tea's card shows its tea's colour; the next one's after a turn of the carousel.
TEST_F(WindowTest, TheCarouselShowsTheCentredTeasColourOnItsCard) {
    BuildOnMenu();
    Click("ButtonPlay");
    const SelectDrinkPanel& carousel = *UIManager::Instance()->selectDrinkPanel;
    // The liquid in the card's glass, below its rim and above its pearls.
    const float y = DrinkSelectionScreen::kTeaHeight;
    const Area liquid{-0.8f, y - 1.3f, 0.6f, y + 0.3f};
    std::uint32_t previous = 0;
    for (int turn = 0; turn < 3; ++turn) {
        Show();
        const std::uint32_t tea = Rgb(carousel.imageWater->sprite);
        EXPECT_NE(tea, previous);
        EXPECT_GT(Share(liquid, Near(tea, 36)), 0.4) << "turn " << turn << ", tea #" << std::hex << tea;
        EXPECT_LT(Share({-5.4f, y - 1.0f, -4.6f, y + 1.0f}, Near(tea, 8)), 0.3) << "beside the card";
        previous = tea;
        Click("ButtonNext");
    }
}

// A picture turned in the world lies along its turned axis, drawn by the window's renderer as the
// world turns it: over the world with nothing else shown, the Play button's picture (5 x 1.8
// units) turned 60 degrees counter-clockwise changes the frame along that axis and not along the
// axis mirrored from it.
TEST_F(WindowTest, ATurnedPictureLiesAlongItsTurnedAxis) {
    game.definition.parts.loadingScreen = false;
    platform::SceneObject* probe = nullptr;
    game.Build([&probe](platform::Scene& s) {
        probe = &s.CreateObject("Probe");
        auto& sprite = probe->AddComponent<platform::SpriteRenderer>();
        sprite.sprite = s.resources().LoadSprite("UI/Button/Play");
        sprite.sortingOrder = 100;
        probe->transform().SetLocalRotation(platform::Quaternion::AboutViewAxis(60.0f));
    });
    game.Frames(1);
    const auto along = [this](float degrees) {
        const float a = degrees * std::numbers::pi_v<float> / 180.0f;
        return std::vector<Shot>{Around(1.5f * std::cos(a), 1.5f * std::sin(a)),
                                 Around(2.0f * std::cos(a), 2.0f * std::sin(a)),
                                 Around(-2.0f * std::cos(a), -2.0f * std::sin(a))};
    };
    Show();
    const std::vector<Shot> turned = along(60.0f);
    const std::vector<Shot> mirrored = along(-60.0f);
    probe->SetActive(false);
    Show();
    const std::vector<Shot> turnedBehind = along(60.0f);
    const std::vector<Shot> mirroredBehind = along(-60.0f);
    for (std::size_t i = 0; i < turned.size(); ++i) {
        EXPECT_GT(Difference(turned[i], turnedBehind[i]), 60) << "along the turned axis, point " << i;
        EXPECT_LT(Difference(mirrored[i], mirroredBehind[i]), 24) << "along the mirrored axis, point " << i;
    }
}

// In the hand-held view (V), with the phone turned by the keys, the window shows the picture
// turned the same way, in the middle of the window's bars; let go, the phone eases back upright
// and so does the picture. V again and the window is the phone's upright screen.
TEST_F(WindowTest, InTheHandHeldViewTheKeysTurnThePicture) {
    BuildOnMenu();
    double now = 0.0;
    sdl2::RealTimeClock clock([&now] { return now; });
    sdl2::GameControllers controllers;
    sdl2::Accelerometer accelerometer;
    sdl2::SdlInput input(clock, view, controllers, accelerometer);
    const auto key = [&](Uint32 type, SDL_Scancode scancode = SDL_SCANCODE_D) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = scancode;
        input.HandleEvent(e);
        window->HandleEvent(e);
    };
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            now += 1.0 / 60.0;
            clock.NextFrameSeconds();
            input.Poll();
        }
    };
    // The left end of the Play button (5 x 1.8 units at 0, -0.5), clear of its label.
    const Area play{-2.2f, -1.0f, -1.4f, 0.0f};
    const auto pink = Near(SpriteRgb("UI/Button/Play"), 40);

    key(SDL_KEYDOWN, SDL_SCANCODE_V);
    key(SDL_KEYUP, SDL_SCANCODE_V);
    ASSERT_TRUE(window->handHeld());
    key(SDL_KEYDOWN);
    frames(40);
    const float turn = input.turn();
    ASSERT_GT(turn, 30.0f);
    Show(turn);
    EXPECT_GT(Share(play, pink), 0.6) << "turned " << turn;
    view.SetTurn(0.0f);
    EXPECT_LT(Share(play, pink), 0.2) << "not where it stands upright";
    view.SetTurn(turn);
    EXPECT_TRUE(CornerIsBars()) << "the bars behind the picture's corner";

    key(SDL_KEYUP);
    frames(120);
    ASSERT_NEAR(input.turn(), 0.0f, 0.5f);
    Show(input.turn());
    EXPECT_GT(Share(play, pink), 0.6) << "upright";
    EXPECT_FALSE(CornerIsBars()) << "upright";

    key(SDL_KEYDOWN);
    frames(40);
    key(SDL_KEYDOWN, SDL_SCANCODE_V);
    EXPECT_FALSE(window->handHeld());
    Show(input.turn());
    EXPECT_EQ(view.turn(), 0.0f) << "the phone turned " << input.turn();
    EXPECT_GT(Share(play, pink), 0.6) << "the phone's screen, upright";
    EXPECT_FALSE(CornerIsBars());
}

// A normal drink on the gameplay screen, reached through the menu and the carousel.
class PouringTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        BuildOnMenu();
        Click("ButtonPlay");
        tea = Rgb(UIManager::Instance()->selectDrinkPanel->imageWater->sprite);
        Click("ButtonDrink");
    }
    WaterController& Water() { return *game.built.water; }
    GameplayPanel& Panel() { return *UIManager::Instance()->gameplayPanel; }

    std::uint32_t tea = 0;  // the colour of the tea the carousel showed
};

// While it pours, the tea's colour fills the cup below its surface and not above it.
TEST_F(PouringTest, TheTeaIsBelowItsLevelAndNotAboveIt) {
    Seconds(3.0);
    ASSERT_TRUE(Water().zippyWater);
    const float surface = Water().zippyWater->transform().position().y;
    ASSERT_LT(surface, 2.0f) << "still pouring";
    Show();
    EXPECT_GT(Share({-4.0f, surface - 3.0f, 4.0f, surface - 0.8f}, Near(tea, 40)), 0.6);
    EXPECT_LT(Share({-4.0f, surface + 0.8f, 4.0f, surface + 3.0f}, Near(tea, 12)), 0.1);
}

// The glass's outline is where the scene puts the cup: hiding the glass changes the frame at its
// left and right edges and nowhere beyond them.
TEST_F(PouringTest, TheGlassIsDrawnWhereTheSceneStandsIt) {
    Seconds(3.0);
    platform::SceneObject& glass = Object("Cup");
    const platform::SpriteRenderer& sprite = *glass.GetComponent<platform::SpriteRenderer>();
    const platform::Vector3 at = glass.transform().position();
    const float half = sprite.sprite->size.x / 2.0f;
    const float y = at.y;
    Show();
    std::vector<SDL_Color> with;
    const auto row = [&] {
        std::vector<SDL_Color> r;
        for (float x = -5.6f; x <= 5.6f; x += 0.05f) r.push_back(At(x, y));
        return r;
    };
    with = row();
    glass.SetActive(false);
    Show();
    const std::vector<SDL_Color> without = row();
    std::vector<float> changed;
    for (std::size_t i = 0; i < with.size(); ++i) {
        const SDL_Color a = with[i];
        const SDL_Color b = without[i];
        if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24)
            changed.push_back(-5.6f + 0.05f * static_cast<float>(i));
    }
    ASSERT_FALSE(changed.empty()) << "the glass draws nothing";
    EXPECT_NEAR(changed.front(), at.x - half, 0.8f);
    EXPECT_NEAR(changed.back(), at.x + half, 0.8f);
}

// Held far over, the glass's tea runs past the upright picture seen through it: the tea still
// shows its picture all through the turned glass, beyond the picture's edges too, and lets
// nothing behind it show through.
TEST_F(PouringTest, TheTeaOfACupTurnedFarOverShowsItsPicture) {
    Seconds(12.0);
    ASSERT_TRUE(Water().zippyWater);
    const float surface = Water().zippyWater->transform().position().y;
    game.built.cup->transform().SetRotation(platform::Quaternion::AboutViewAxis(60.0f));
    // Two units above the turned floor, in the middle and near each wall.
    const float turn = 60.0f * std::numbers::pi_v<float> / 180.0f;
    std::vector<platform::Vector2> spots;
    for (const float across : {-3.5f, 0.0f, 3.5f}) {
        const platform::Vector2 spot{across * std::cos(turn) + 3.0f * std::sin(turn),
                                     across * std::sin(turn) - 3.0f * std::cos(turn)};
        if (spot.y < surface - 1.0f) spots.push_back(spot);
    }
    ASSERT_GE(spots.size(), 2u) << "under the surface at " << surface;
    Show();
    std::vector<Shot> seen;
    for (const platform::Vector2 spot : spots) {
        EXPECT_GT(Share({spot.x - 0.4f, spot.y - 0.4f, spot.x + 0.4f, spot.y + 0.4f}, Near(tea, 40)), 0.6);
        seen.push_back(Around(spot.x, spot.y));
    }
    Object("Background").SetActive(false);
    Show();
    for (std::size_t i = 0; i < spots.size(); ++i)
        EXPECT_LT(Difference(seen[i], Around(spots[i].x, spots[i].y)), 24)
            << spots[i].x << ", " << spots[i].y;
}

// The busiest gameplay screen, a full cup with 41 toppings and both lists open, takes a handful
// of the renderer's draw calls on a renderer that draws triangles cheaply, not one or more a
// picture.
TEST_F(PouringTest, TheBusiestScreenTakesFewDrawCalls) {
    SDL_RendererInfo info{};
    ASSERT_EQ(SDL_GetRendererInfo(&window->renderer(), &info), 0) << SDL_GetError();
    if (std::string(info.name) == "software") GTEST_SKIP() << "the software renderer copies";
    Seconds(12.0);
    const int free[] = {0, 1, 3, 4, 5, 7, 8, 9, 13};
    for (int i = 0; i < 41; ++i)
        game.built.gameplay->InputTopping(
            game.scene().resources().LoadTemplate("Topping/Topping " + std::to_string(free[i % 9]) +
                                                  "/GameObject"),
            free[i % 9]);
    Seconds(3.0);
    Click("ButtonSelectTopping");
    Click("ButtonSelectBG");
    Show();
    EXPECT_GE(game.built.gameplay->listTopping.size(), 41u);
    EXPECT_LE(window->sceneDrawCalls(), 16);
}

// Toppings dropped from the open list land in the cup and are drawn where they lie.
TEST_F(PouringTest, ToppingsFromTheListAreDrawnInsideTheCup) {
    Click("ButtonSelectTopping");
    Show();
    // The list hangs from (4.5, 6.2); its first row holds the first topping's button.
    const std::uint32_t first = game.content.catalogue.toppings()[0].colour >> 8u;
    EXPECT_GT(Share({4.1f, 4.9f, 4.9f, 5.7f}, Near(first, 40)), 0.3) << "the list's first row";
    // The first free toppings, each a little after the one before.
    int dropped = 0;
    for (const auto& button : Panel().listButtonToppings) {
        if (dropped == 6) break;
        if (button->iconLock->enabled) continue;
        button->button->Click();
        game.Frames(20);
        ++dropped;
    }
    Seconds(4.0);
    const std::vector<platform::Ref<platform::SceneObject>>& toppings = game.built.gameplay->listTopping;
    ASSERT_EQ(toppings.size(), 6u);
    // Each topping's footprint, a grid a tenth of a unit apart over the middle of its shape:
    // somewhere in it (its outline, its shine) the picture changes plainly when it is hidden,
    // however pale the topping over however pale a tea.
    const auto footprint = [&](const platform::Vector3& p) {
        std::vector<SDL_Color> pixels;
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
                pixels.push_back(
                    At(p.x + 0.1f * static_cast<float>(dx), p.y + 0.1f * static_cast<float>(dy)));
        return pixels;
    };
    Show();
    std::vector<std::vector<SDL_Color>> seen;
    for (const auto& t : toppings) {
        const platform::Vector3 p = t->transform().position();
        EXPECT_LT(std::abs(p.x), 5.0f);
        EXPECT_GT(p.y, -10.0f);
        EXPECT_LT(p.y, 4.0f) << "in the cup, below its rim";
        seen.push_back(footprint(p));
    }
    for (const auto& t : toppings) t->SetActive(false);
    Show();
    for (std::size_t i = 0; i < toppings.size(); ++i) {
        const platform::Vector3 p = toppings[i]->transform().position();
        const std::vector<SDL_Color> hidden = footprint(p);
        int most = 0;
        for (std::size_t k = 0; k < hidden.size(); ++k)
            most =
                std::max(most, std::abs(seen[i][k].r - hidden[k].r) + std::abs(seen[i][k].g - hidden[k].g) +
                                   std::abs(seen[i][k].b - hidden[k].b));
        EXPECT_GT(most, 60) << "topping " << i << " at " << p.x << ", " << p.y;
    }
}

// A locked topping's button opens the unlock popup: its window, with the topping and the orange
// video button, over the backdrop that holds the taps. The backdrop fades out as the popup
// opens; drawn at an alpha, it darkens the screen around the window and not the window.
TEST_F(PouringTest, TheUnlockPopupStandsOverItsBackdrop) {
    Click("ButtonSelectTopping");
    Show();
    const Area around{-5.3f, -8.0f, -3.5f, -5.0f};
    const Shot before = Around(-4.4f, -6.5f);
    const auto& buttons = Panel().listButtonToppings;
    const auto locked = std::find_if(buttons.begin(), buttons.end(),
                                     [](const auto& button) { return button->iconLock->enabled; });
    ASSERT_NE(locked, buttons.end()) << "no locked topping";
    (*locked)->button->Click();
    Seconds(1.0);
    Show();
    EXPECT_LT(Difference(before, Around(-4.4f, -6.5f)), 30) << "a transparent backdrop";
    // The window is 8 x 9 at (0, 0.5); the button 5 x 1.5 at 2.9 below its centre, looked at
    // between its label and its outline.
    const Area popup{-3.6f, -1.2f, -2.6f, 0.0f};
    const auto windowColour = Near(SpriteRgb("UI/Popup/Window"), 24);
    EXPECT_GT(Share(popup, windowColour), 0.6) << "the window";
    EXPECT_GT(Share({-1.5f, -2.8f, 1.5f, -2.7f}, Near(SpriteRgb("UI/Button/WatchVideo"), 60)), 0.6)
        << "the video button";

    Object("BgBlack").GetComponent<platform::UiImage>()->alpha = 0.6f;
    Show();
    EXPECT_GT(Share(around, DarkerThan(110)), 0.9) << "the backdrop";
    EXPECT_GT(Share(popup, windowColour), 0.6) << "the window over the backdrop";
}

}  // namespace
