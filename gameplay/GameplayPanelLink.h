#pragma once

// The gameplay screen's hints that follow the liquid: the controls that hide once the cup is
// full, the hand that shows where to hold, and the step-3 hint after a hold-to-fill.
class GameplayPanelLink {
public:
    virtual ~GameplayPanelLink() = default;
    virtual void HidePanelCanHide() = 0;
    virtual void HideHand() = 0;
    virtual void ShowStep3() = 0;
};
