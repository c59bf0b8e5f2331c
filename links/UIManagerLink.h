#pragma once

// The screen switch the drink controller asks for: the DIY shake screen over the cup.
class UIManagerLink {
public:
    virtual ~UIManagerLink() = default;
    virtual void ActiveShakePanel() = 0;
};
