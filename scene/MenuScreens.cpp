/*
 * Assembles two screens from UiBuilder pieces: pictures, buttons and texts are made under the
 * screen's object, then the screen's panel component is added and given references to the pieces
 * it works with. The loading screen starts shown and the menu hidden. GameScreens::Build makes the
 * menu first and the loading screen last, because later screens are drawn over earlier ones.
 */
#include "scene/MenuScreens.h"

#include <memory>

#include "engine/UiAnimation.h"
#include "scene/GameScreens.h"
#include "screens/LoaddingPanel.h"
#include "screens/LoadingText.h"
#include "screens/MainPanel.h"

namespace {

using Screen = DataManager::ScreenName;

// The label's dots cycle ". .. ..." while the cup fills.
void AnimateDots(platform::SceneObject& label, LoadingText& text) {
    auto& animation = label.AddComponent<engine::UiAnimation>();
    const platform::Ref<LoadingText> ref = platform::RefTo(text);
    // Binds one LoadingText method to a callback. The Ref is looked up when the event fires, so a
    // step that comes after the component is gone does nothing.
    auto call = [ref](void (LoadingText::*step)()) {
        return [ref, step] {
            if (LoadingText* t = ref.get()) (t->*step)();
        };
    };
    animation.events = {{0.0f, call(&LoadingText::ALoadding)},
                        {MenuScreens::kDotSeconds, call(&LoadingText::BLoadding)},
                        {2.0f * MenuScreens::kDotSeconds, call(&LoadingText::CLoadding)}};
    // With kDotSeconds at 0.4 the steps start at 0, 0.4 and 0.8 seconds, and the length of 1.2
    // lets the third last as long as the others.
    animation.length = 3.0f * MenuScreens::kDotSeconds;
}

}  // namespace

LoaddingPanel& MenuScreens::BuildLoading(UiBuilder& ui, platform::SceneObject& canvas) {
    platform::SceneObject& screen =
        ui.Screen(GameScreens::Name(GameScreens::Loading), canvas, true, "UI/Loading/Background");
    ui.Image("Logo", screen, {0.0f, 6.0f, 0.0f}, "UI/Menu/Logo");
    // The cup fills from the bottom while the game loads.
    platform::UiImage& cup = ui.Image("IconCup", screen, {0.0f, 0.5f, 0.0f}, "UI/Loading/Cup");
    cup.fillAmount = 0.0f;
    platform::UiText& label = ui.Text("TextLoading", screen, {0.0f, -3.5f, 0.0f}, "Loading .");
    auto& text = label.gameObject().AddComponent<LoadingText>();
    text.textLoading = platform::RefTo(label);
    // The animation goes on the label's own object, beside the LoadingText it calls.
    AnimateDots(label.gameObject(), text);

    auto& panel = screen.AddComponent<LoaddingPanel>();
    panel.iconCup = platform::RefTo(cup);
    return panel;
}

MainPanel& MenuScreens::BuildMain(UiBuilder& ui, platform::SceneObject& canvas) {
    platform::SceneObject& screen =
        ui.Screen(GameScreens::Name(GameScreens::Main), canvas, false, "UI/Menu/Background");
    ui.Image("Logo", screen, {0.0f, 5.0f, 0.0f}, "UI/Menu/Logo");
    platform::UiButton& play =
        ui.Button("ButtonPlay", screen, {0.0f, -0.5f, 0.0f}, "UI/Button/Play", Screen::Main);
    ui.Label(play, "Play");
    platform::UiButton& diy =
        ui.Button("ButtonDIY", screen, {0.0f, -3.0f, 0.0f}, "UI/Button/DIY", Screen::Main);
    ui.Label(diy, "DIY");
    platform::UiButton& music =
        ui.Button("ButtonMusic", screen, {-4.3f, 8.6f, 0.0f}, "UI/Button/Round", Screen::Main);
    platform::UiButton& vibration =
        ui.Button("ButtonVibration", screen, {4.3f, 8.6f, 0.0f}, "UI/Button/Round", Screen::Main);
    // A developer's shortcut kept in the scene but hidden from players.
    platform::UiButton& cheat =
        ui.Button("ButtonCheat", screen, {0.0f, -8.8f, 0.0f}, "UI/Button/Round", Screen::Main);
    // Hidden but still created, so `buttonCheat` below refers to a real button.
    cheat.gameObject().SetActive(false);

    auto& menu = screen.AddComponent<MainPanel>();
    menu.buttonPlay = platform::RefTo(play);
    menu.buttonDIY = platform::RefTo(diy);
    menu.buttonMusic = platform::RefTo(music);
    menu.buttonVibration = platform::RefTo(vibration);
    // The on and off icons of a button are both placed at its centre, so the one not wanted has to
    // be hidden for the other to read clearly.
    menu.iconOnMusic = platform::RefTo(ui.Image("IconOnMusic", music.gameObject(), {}, "UI/Icon/MusicOn"));
    menu.iconOffMusic = platform::RefTo(ui.Image("IconOffMusic", music.gameObject(), {}, "UI/Icon/MusicOff"));
    menu.iconOnVibration =
        platform::RefTo(ui.Image("IconOnVibration", vibration.gameObject(), {}, "UI/Icon/VibrationOn"));
    menu.iconOffVibration =
        platform::RefTo(ui.Image("IconOffVibration", vibration.gameObject(), {}, "UI/Icon/VibrationOff"));
    // Each snapshot is created with just its name; nothing here ties it to a mixer.
    menu.snapPlay =
        std::make_shared<const platform::AudioMixerSnapshot>(platform::AudioMixerSnapshot{"Play"});
    menu.snapDIY = std::make_shared<const platform::AudioMixerSnapshot>(platform::AudioMixerSnapshot{"DIY"});
    menu.buttonCheat = platform::RefTo(cheat);
    return menu;
}
