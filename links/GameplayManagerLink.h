#pragma once

// What the liquid controller tells the drink's game controller: the cup is full (tilting may
// start), the drink is nearly done (turn gravity), the drained drink may be remade by a shake,
// and the drain has ended.
class GameplayManagerLink {
public:
    virtual ~GameplayManagerLink() = default;
    virtual void StartAcceleration() = 0;
    virtual void ChangeGravity() = 0;
    virtual void CanShake() = 0;
    virtual void EndDring() = 0;
};
