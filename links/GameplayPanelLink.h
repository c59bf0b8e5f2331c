#pragma once

// The gameplay screen as the drink's code drives it: the group of controls that hides once the
// cup is full, the pointing hand, the DIY step hints and the topping list button.
class GameplayPanelLink {
public:
    virtual ~GameplayPanelLink() = default;
    virtual void SetPanelCanHide(bool active) = 0;
    virtual void HideHand() = 0;
    virtual void ShowStep2() = 0;
    virtual void ShowStep3() = 0;
    virtual void UnShowStep() = 0;
    virtual void ActiveButtonSelectTopping(bool _active) = 0;
};
