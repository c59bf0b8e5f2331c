/*
 * Declares the gameplay screen's controls as handles that the scene fills in, next to the state
 * the panel builds for itself: the list buttons, the list rectangles and the open flags. Code
 * outside the screen drives the DIY steps through the overridden link methods, and the click
 * handlers work on the same state.
 */
#pragma once

#include <vector>

#include "links/GameplayPanelLink.h"
#include "platform/EngineHost.h"
#include "platform/Ui.h"

class ButtonToppingGameplay;
class ButtonBGInGameplay;
class PopupUnlockToppings;

// The UI over the cup while a drink is made: back, the topping and background lists that slide
// open, the controls a tap on empty space shows or hides, the DIY step hints and the unlock popup.
class GameplayPanel final : public platform::Component, public GameplayPanelLink {
public:
    // Height of an open list's rectangle; a closed one has height 0.
    static constexpr float LIST_OPEN_HEIGHT = 950.0f;
    static constexpr float LIST_ANIMATION_SECONDS = 0.5f;

    platform::Ref<platform::UiButton> buttonBackToSelectLevel;
    platform::Ref<platform::UiButton> buttonSelectTopping;
    platform::Ref<platform::UiButton> buttonSelectBG;
    platform::Ref<platform::Transform> contentParrent;
    platform::TemplateRef prefabButtonTopping;
    platform::Ref<platform::Transform> scrollviewTopping;
    // Looked up from scrollviewTopping in Start.
    platform::Ref<platform::UiRect> rectTransScrollViewTopping;
    platform::TemplateRef prefabButtonBG;
    platform::Ref<platform::Transform> contentParrentBG;
    platform::Ref<platform::Transform> scrollviewBG;
    platform::Ref<platform::UiRect> rectTransScrollViewBG;
    platform::Ref<platform::SceneObject> shakeToFillImage;
    platform::Ref<platform::SceneObject> panelCanHide;
    platform::Ref<platform::SceneObject> textStep2;
    platform::Ref<platform::SceneObject> textStep3;
    // The button of topping 0, set by CreateButtonTopping; empty when that button could not be
    // made.
    platform::Ref<ButtonToppingGameplay> cacheIce;
    // Indexed by topping id. Entries can be empty, so check the handle before use.
    std::vector<platform::Ref<ButtonToppingGameplay>> listButtonToppings;
    // Indexed by background id minus 1, because those ids start at 1.
    std::vector<platform::Ref<ButtonBGInGameplay>> listButtonBGs;
    platform::Ref<platform::SceneObject> hand;
    platform::Ref<PopupUnlockToppings> popupUnlockToppings;
    // True from the moment opening is asked for, not once the slide has finished. Change it
    // through ViewTopping, or flag and height drift apart.
    bool isOpenViewTopping = false;
    bool isOpenViewBG = false;

    void CreateButtonTopping();
    void CreateButtonBG();
    void OnClickButtonBackToSelectLevel();
    void OnClickButtonSelectTopping();
    void OnClickButtonSelectBG();
    void ViewTopping(bool _view);
    void ViewBG(bool _view);
    // Tests the current pointer position against the whole scene's UI, not just this panel's.
    bool IsPointerOverUIObject();
    void ShowStep2() override;
    void ShowStep3() override;
    void UnShowStep() override;
    void ActiveButtonSelectTopping(bool _active) override;
    void SetPanelCanHide(bool active) override;
    void HideHand() override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};
