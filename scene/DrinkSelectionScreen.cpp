/*
 * Lays out the tea carousel as one screen under the canvas and ties its widgets to the panel
 * component that Build returns. The screen object comes first because everything else is parented
 * to it; the backdrop goes back separately, through the reference parameter.
 */
#include "scene/DrinkSelectionScreen.h"

#include "scene/GameScreens.h"
#include "screens/SelectDrinkPanel.h"

namespace {

using Screen = DataManager::ScreenName;

// The three teas differ only in name, x and scale; the height is shared, so they stay in one row.
platform::UiImage& Tea(UiBuilder& ui, const char* name, platform::SceneObject& screen, float x, float scale) {
    platform::UiImage& image = ui.Image(name, screen, {x, DrinkSelectionScreen::kTeaHeight, 0.0f}, "");
    image.transform().SetLocalScale({scale, scale, scale});
    return image;
}

}  // namespace

SelectDrinkPanel& DrinkSelectionScreen::Build(UiBuilder& ui, platform::SceneObject& canvas,
                                              platform::Ref<platform::UiImage>& backdrop) {
    platform::SceneObject& screen = ui.Screen(GameScreens::Name(GameScreens::SelectDrink), canvas, false);
    // The gameplay background shows through behind the carousel; it also stops taps.
    backdrop = platform::RefTo(ui.Image("BGGameplay", screen, {}, "BG/BG1", {1080.0f, 1920.0f}, true));
    ui.Text("Title", screen, {0.0f, 7.5f, 0.0f}, "Pick your tea", UiBuilder::kTitle);

    // Added before the buttons and teas so that each can be stored in its field as it is made.
    auto& panel = screen.AddComponent<SelectDrinkPanel>();
    panel.buttonBackToMain = platform::RefTo(
        ui.Button("ButtonBackToMain", screen, {-4.6f, 9.1f, 0.0f}, "UI/Icon/Back", Screen::SelectDrink));
    // The centres land at x = -3.9, 0 and 3.9, with the side teas at 0.2 against 2.0, a tenth of
    // the centre one's scale.
    panel.imageWaterBack = platform::RefTo(Tea(ui, "TeaImage A", screen, -kTeaSpacing, kSideScale));
    panel.imageWater = platform::RefTo(Tea(ui, "TeaImage B", screen, 0.0f, kCentreScale));
    panel.imageWaterNext = platform::RefTo(Tea(ui, "TeaImage C", screen, kTeaSpacing, kSideScale));
    panel.buttonBack = platform::RefTo(
        ui.Button("ButtonBack", screen, {-4.2f, -4.8f, 0.0f}, "UI/Icon/Previous", Screen::SelectDrink));
    panel.buttonNext = platform::RefTo(
        ui.Button("ButtonNext", screen, {4.2f, -4.8f, 0.0f}, "UI/Icon/Next", Screen::SelectDrink));
    // Kept in a local because the label needs the button itself, not only the panel's reference.
    platform::UiButton& drink =
        ui.Button("ButtonDrink", screen, {0.0f, -7.6f, 0.0f}, "UI/Button/Drink", Screen::SelectDrink);
    ui.Label(drink, "Drink!");
    panel.buttonDrink = platform::RefTo(drink);
    return panel;
}
