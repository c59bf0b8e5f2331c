/*
 * Builds two screens of the DIY mode: the list to choose a tea from and the grid of the player's
 * own drinks. Each builder creates its screen under the given canvas, adds the panel component,
 * and then hands that panel references to the buttons, pictures and marks as they are made. The
 * panel is returned with those references filled in, so callers need not look up its parts by
 * name.
 */
#include "scene/DiyScreens.h"

#include <algorithm>
#include <string>

#include "platform/Resources.h"
#include "scene/GameScreens.h"
#include "screens/DIYPanel.h"
#include "screens/ListWaterPanel.h"
#include "screens/WaterDIY.h"
#include "screens/WaterInListWater.h"

namespace {

using Screen = DataManager::ScreenName;

constexpr std::size_t kColumns = 5;
constexpr float kColumnStep = 2.1f;
constexpr float kRowStep = 3.6f;
// A liquid's picture is shown at half its size inside its button.
constexpr float kLiquidPictureScale = 0.5f;

// The DIY mode always plays on the same background.
constexpr const char* kDiyBackground = "BG/BG5";

// Fills rows from left to right and then downwards, with a full row centred on x = 0. Index 7 in 5
// columns, steps 2.1 and 3.6 and top 3, is row 1, column 2: x = -4.2 + 4.2 = 0 and y = 3 - 3.6 =
// -0.6. A last row that is not full keeps to the left. `columns` must not be zero, as it divides
// the index.
platform::Vector3 GridPlace(std::size_t index, std::size_t columns, float columnStep, float rowStep,
                            float top) {
    const std::size_t row = index / columns;
    const std::size_t column = index % columns;
    const float left = -columnStep * static_cast<float>(columns - 1) * 0.5f;
    return {left + columnStep * static_cast<float>(column), top - rowStep * static_cast<float>(row), 0.0f};
}

}  // namespace

ListWaterPanel& DiyScreens::BuildLiquidList(UiBuilder& ui, platform::SceneObject& canvas,
                                            std::size_t liquids) {
    platform::SceneObject& screen =
        ui.Screen(GameScreens::Name(GameScreens::ListWater), canvas, false, "UI/Menu/Background");
    ui.Text("Title", screen, {0.0f, 7.0f, 0.0f}, "Choose your tea", UiBuilder::kTitle);
    auto& panel = screen.AddComponent<ListWaterPanel>();
    panel.buttonBackToMain = platform::RefTo(
        ui.Button("ButtonBackToMain", screen, {-4.6f, 9.1f, 0.0f}, "UI/Icon/Back", Screen::Step1DIY));
    // Liquids past kMaxLiquids get no button.
    for (std::size_t i = 0; i < std::min(liquids, kMaxLiquids); ++i) {
        platform::UiButton& button = ui.Button("Water " + std::to_string(i), screen,
                                               GridPlace(i, kColumns, kColumnStep, kRowStep, 3.0f),
                                               "UI/List/Liquid", Screen::Step1DIY);
        platform::SceneObject& o = button.gameObject();
        auto& liquid = o.AddComponent<WaterInListWater>();
        platform::UiImage& picture = ui.Image("IconWater", o, {0.0f, 0.15f, 0.0f}, "");
        picture.transform().SetLocalScale({kLiquidPictureScale, kLiquidPictureScale, 1.0f});
        liquid.iconWater = platform::RefTo(picture);
        platform::UiImage& mark = ui.Image("IconV", o, {0.65f, -1.1f, 0.0f}, "UI/Icon/Check");
        // Every check mark starts hidden, so the list opens with no tea marked by this code.
        mark.enabled = false;
        liquid.iconV = platform::RefTo(mark);
        // Added in step with the loop, so the entry at index i belongs to the button named "Water
        // i".
        panel.waterInListWaters.push_back(platform::RefTo(liquid));
    }
    platform::UiButton& ok =
        ui.Button("ButtonOk", screen, {0.0f, -7.6f, 0.0f}, "UI/Button/Ok", Screen::Step1DIY);
    ui.Label(ok, "OK");
    panel.buttonOk = platform::RefTo(ok);
    panel.spriteBG5 = ui.scene().resources().LoadSprite(kDiyBackground);
    return panel;
}

DIYPanel& DiyScreens::BuildSlots(UiBuilder& ui, platform::SceneObject& canvas) {
    platform::SceneObject& screen =
        ui.Screen(GameScreens::Name(GameScreens::DiySlots), canvas, false, "UI/Menu/Background");
    ui.Text("Title", screen, {0.0f, 7.0f, 0.0f}, "My drinks", UiBuilder::kTitle);
    auto& panel = screen.AddComponent<DIYPanel>();
    panel.buttonBackToMain = platform::RefTo(
        ui.Button("ButtonBackToMain", screen, {-4.6f, 9.1f, 0.0f}, "UI/Icon/Back", Screen::Step1DIY));
    // The number of slots is fixed and does not depend on how many drinks there are. Two columns
    // 4.4 apart stand at x = -2.2 and 2.2, so slot 3 lands at 2.2, -1.6.
    for (std::size_t i = 0; i < kSlots; ++i) {
        platform::UiButton& button =
            ui.Button("Slot " + std::to_string(i), screen, GridPlace(i, 2, 4.4f, 4.6f, 3.0f), "UI/DIY/Slot",
                      Screen::Step1DIY);
        auto& slot = button.gameObject().AddComponent<WaterDIY>();
        platform::UiImage& picture = ui.Image("ImageWater", button.gameObject(), {}, "");
        // Scales the picture alone, as it is a child of the button, which keeps its own size.
        picture.transform().SetLocalScale({kLiquidPictureScale, kLiquidPictureScale, 1.0f});
        slot.imageWater = platform::RefTo(picture);
        panel.waterDIYs.push_back(platform::RefTo(slot));
    }
    platform::UiButton& add =
        ui.Button("ButtonAddWaterDIY", screen, {0.0f, -7.6f, 0.0f}, "UI/Button/Add", Screen::Step1DIY);
    // Smaller than the other buttons' labels: the longest label on the narrowest pill.
    ui.Label(add, "New drink", 60.0f);
    panel.buttonAddWaterDIY = platform::RefTo(add);
    return panel;
}
