#pragma once

#include <vector>

#include "foundation/SingletonDontDestroy.h"
#include "links/FirebaseManagerLink.h"
#include "links/GameplayManagerLink.h"
#include "links/GameplayPanelLink.h"
#include "links/ModePlay.h"
#include "links/UIManagerLink.h"
#include "platform/EngineHost.h"

// Runs one drink from start to end in both modes: starts the fill (normal) or the hold-to-fill
// (DIY), drops toppings into the cup and counts them by id, turns gravity when a drink is done
// so the toppings slide out, remakes a drink on a shake, ends a game early when the player
// leaves, and reports the start and the end of every drink.
class GameplayManager final : public SingletonDontDestroy<GameplayManager>, public GameplayManagerLink {
public:
    static constexpr int NUMBER_TOPPING_PLAY_MAX = 40;
    static constexpr int NUMBER_TOPPING_DIY_MAX = 40;
    static constexpr float GRAVITY = 9.8f;
    static constexpr float CLEAN_UP_DELAY = 3.0f;
    static constexpr float DIY_TOPPING_INTERVAL = 0.1f;

    platform::Ref<platform::Transform> inputTopping;
    std::vector<platform::Ref<platform::SceneObject>> listTopping;
    platform::Ref<platform::SceneObject> shakeToFillImage;
    bool isTouchAndFill = false;
    bool modePlayNormal = false;
    bool normalBack = false;
    int indexTeaCurrent = 0;
    platform::Ref<platform::SpriteRenderer> bgCurrent;
    bool canClearListToppingDIY = false;
    bool endgame = false;
    std::vector<int> listCountTopping;
    bool drinkButtonTrue = false;

    // The screens and the analytics the drink reports to, set by the scene: the screen manager,
    // its gameplay screen and the analytics manager. An unset one hears nothing.
    platform::Ref<UIManagerLink> uiManager;
    platform::Ref<GameplayPanelLink> gameplayPanel;
    platform::Ref<FirebaseManagerLink> firebaseManager;

    void StartGame(int _indexWater);
    void StartGameDIY(int _indexWater);
    void ShakeDIYDone();
    void InputTopping(const platform::TemplateRef& _gameObject, int _id);
    void StartAcceleration() override;
    void EndDring() override;
    void CanShake() override;
    void OnShakeDetect();
    void EndGame(bool _drinkTrue, bool _diy);
    void ChangeGravity() override;
    void ResetGravity();
    void ClearListTopping();
    void ClearListCountTopping();
    void AddToppingToListCountTopping(int _id);

    platform::Routine SpawnToppingDIY();
    platform::Routine CouEndDring();

protected:
    void Start() override;

private:
    ModePlay Mode() const { return modePlayNormal ? ModePlay::Play : ModePlay::Diy; }
    void AddTopping(const platform::TemplateRef& _gameObject, int _id);
    void ResetRotations();
    void LogEndOfDrink(std::string_view complete);
};
