#pragma once

#include "gameplay/GameplayPanelLink.h"
#include "gameplay/UIManagerLink.h"
#include "platform/EngineHost.h"

// The part of the screen layer the drink needs today: the DIY shake screen and the gameplay
// hints (the controls group, the hand, the step texts, the topping list button), each a scene
// object shown and hidden on request.
class HintScreens final : public platform::Component, public UIManagerLink, public GameplayPanelLink {
public:
    platform::Ref<platform::SceneObject> shakePanel;
    platform::Ref<platform::SceneObject> panelCanHide;
    platform::Ref<platform::SceneObject> hand;
    platform::Ref<platform::SceneObject> textStep2;
    platform::Ref<platform::SceneObject> textStep3;
    platform::Ref<platform::SceneObject> buttonSelectTopping;

    void ActiveShakePanel() override { Show(shakePanel, true); }
    void SetPanelCanHide(bool active) override { Show(panelCanHide, active); }
    void HideHand() override { Show(hand, false); }
    void ShowStep2() override;
    void ShowStep3() override;
    void UnShowStep() override;
    void ActiveButtonSelectTopping(bool _active) override { Show(buttonSelectTopping, _active); }

private:
    static void Show(const platform::Ref<platform::SceneObject>& object, bool active);
};
