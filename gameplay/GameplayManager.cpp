/*
 * Drives a drink through flags kept here and hands the liquid to WaterController, which calls back
 * as the level moves: StartAcceleration near the full mark, ChangeGravity once enough is drunk,
 * then EndDring after the drain, preceded by CanShake if the drink was finished. Toppings come
 * from SmartPool and return to it through ClearListTopping, while their per-id counts outlive that
 * and feed the end-of-drink report. canClearListToppingDIY separates a real finish from the DIY
 * pause, in which the toppings are only hidden and later dropped in again.
 */
#include "gameplay/GameplayManager.h"

#include <string>

#include "foundation/DataManager.h"
#include "foundation/SmartPool.h"
#include "gameplay/ShakeDetectControll.h"
#include "gameplay/Spaceship.h"
#include "gameplay/WaterController.h"
#include "platform/Physics2D.h"
#include "platform/Resources.h"
#include "platform/host/SetActive.h"

namespace {
// The cup holds a 41st topping, and no more: the limit test is "more than 40".
constexpr std::size_t kCupCapacity = GameplayManager::NUMBER_TOPPING_PLAY_MAX + 1;
}  // namespace

void GameplayManager::Start() {
    listTopping.clear();
    listTopping.reserve(kCupCapacity);
    // The detector has to exist by now: a missing one is skipped and not tried again here. The
    // listener holds a plain pointer to this object, so it must not outlive it.
    if (ShakeDetectControll* shake = ShakeDetectControll::Instance())
        shake->onShake.push_back([this] { OnShakeDetect(); });
}

// An index of -1 refills the liquid already in the cup and leaves indexTeaCurrent alone, so the
// reports keep naming the previous tea. It also clears drinkButtonTrue, which makes the end report
// say "shake_remake".
void GameplayManager::StartGame(int _indexWater) {
    canClearListToppingDIY = true;
    if (WaterController* water = WaterController::Instance()) water->FillWater(_indexWater);
    isTouchAndFill = false;
    modePlayNormal = true;
    if (_indexWater == -1) {
        drinkButtonTrue = false;
    } else {
        indexTeaCurrent = _indexWater;
        drinkButtonTrue = true;
    }
    ClearListTopping();
    ClearListCountTopping();
    endgame = false;
}

// Leaves canClearListToppingDIY as it is, unlike StartGame; SpawnToppingDIY raises it once the
// hidden toppings are back in the cup.
void GameplayManager::StartGameDIY(int _indexWater) {
    ClearListTopping();
    ClearListCountTopping();
    isTouchAndFill = true;
    modePlayNormal = false;
    if (WaterController* water = WaterController::Instance()) water->TouchAndFill(_indexWater);
    if (_indexWater == -1) {
        drinkButtonTrue = false;
    } else {
        indexTeaCurrent = _indexWater;
        drinkButtonTrue = true;
    }
    endgame = false;
}

void GameplayManager::InputTopping(const platform::TemplateRef& _gameObject, int _id) {
    if (modePlayNormal) {
        if (listTopping.size() > static_cast<std::size_t>(NUMBER_TOPPING_PLAY_MAX)) return;
        AddTopping(_gameObject, _id);
        return;
    }
    // A DIY cup holds 41 toppings too. Its list is still closing when the shaken drink refills
    // with them, and a tap then would end the pouring phase again and empty the new drink.
    if (listTopping.size() > static_cast<std::size_t>(NUMBER_TOPPING_DIY_MAX)) return;
    AddTopping(_gameObject, _id);
    // The 41st topping ends the DIY pouring phase.
    if (listTopping.size() > static_cast<std::size_t>(NUMBER_TOPPING_DIY_MAX)) {
        // Must be down before the drain ends: CouEndDring reads it, and would otherwise report a
        // finished drink and return the hidden toppings to the pool.
        canClearListToppingDIY = false;
        EndGame(false, true);
        if (UIManagerLink* ui = uiManager.get()) ui->ActiveShakePanel();
    }
}

void GameplayManager::AddTopping(const platform::TemplateRef& _gameObject, int _id) {
    SmartPool* pool = SmartPool::Instance();
    const platform::Transform* input = inputTopping.get();
    if (pool == nullptr || input == nullptr) return;
    const int degrees = scene().random().Range(0, 360);
    platform::Ref<platform::SceneObject> topping = pool->Spawn(
        _gameObject, input->position(), platform::Quaternion::AboutViewAxis(static_cast<float>(degrees)));
    // A failed spawn is neither listed nor counted, so it does not use up one of the 41 places.
    if (!topping) return;
    Spaceship* cup = Spaceship::Instance();
    if (cup != nullptr && cup->listTopping) topping->transform().SetParent(cup->listTopping.get(), true);
    listTopping.push_back(topping);
    AddToppingToListCountTopping(_id);
}

void GameplayManager::StartAcceleration() {
    if (Spaceship* cup = Spaceship::Instance()) cup->canAcceleration = true;
}

// Called when the drain is over. Tilting stops first, because the liquid has left its EndDring
// state and would accept drink requests again.
void GameplayManager::EndDring() {
    if (Spaceship* cup = Spaceship::Instance()) cup->canAcceleration = false;
    StartCoroutine(CouEndDring());
}

void GameplayManager::CanShake() {
    if (ShakeDetectControll* shake = ShakeDetectControll::Instance()) shake->canShake = true;
    platform::SetActive(shakeToFillImage, true);
}

// Remakes the drink in the mode it was played in. Both starts get -1, so the same tea is poured,
// and the log call afterwards still sees the unchanged mode and tea index.
void GameplayManager::OnShakeDetect() {
    platform::SetActive(shakeToFillImage, false);
    if (modePlayNormal) {
        StartGame(-1);
    } else {
        StartGameDIY(-1);
        if (GameplayPanelLink* panel = gameplayPanel.get()) {
            panel->SetPanelCanHide(true);
            panel->ShowStep2();
        }
    }
    if (FirebaseManagerLink* analytics = firebaseManager.get())
        analytics->Log_Make_Boba(Mode(), indexTeaCurrent, "shake_remake");
}

// Ends the drink without waiting for the player to empty the cup. With _diy the cup only pauses
// for the shake; otherwise endgame is set, which stops CouEndDring from reporting the same drink a
// second time as "true".
void GameplayManager::EndGame(bool _drinkTrue, bool _diy) {
    if (Spaceship* cup = Spaceship::Instance()) cup->canAcceleration = false;
    if (_diy) {
        // The toppings stay in the list, hidden, and drop back in after the shake.
        for (const auto& topping : listTopping)
            if (platform::SceneObject* t = topping.get()) t->SetActive(false);
        endgame = false;
    } else {
        ClearListTopping();
        endgame = true;
    }
    ResetGravity();
    ResetRotations();
    if (WaterController* water = WaterController::Instance()) {
        water->SetNone(_drinkTrue);
        // Puts the level at 3.0, already under the 3.1 at which draining counts as done, so the
        // EndDring state set above has next to nothing left to drain.
        if (platform::WaterBody2D* body = water->zippyWater.get())
            body->height = WaterController::MIN_HEIGHT_WATER;
    }
    // The counts are still complete here, since ClearListTopping empties the object list but not
    // listCountTopping.
    if (!_drinkTrue && !_diy) LogEndOfDrink("false");
}

platform::Routine GameplayManager::CouEndDring() {
    // Reported before the wait, while the flags still describe this drink; a new start during the
    // 3 seconds may change them.
    if (canClearListToppingDIY && !endgame) LogEndOfDrink("true");
    co_await platform::WaitForSeconds(CLEAN_UP_DELAY);
    // The flag is read again after the wait and then lowered, so one finish clears the toppings
    // once. Gravity is restored last, which gives the toppings those 3 seconds to slide out.
    if (canClearListToppingDIY) {
        ClearListTopping();
        canClearListToppingDIY = false;
    }
    ResetGravity();
    ResetRotations();
}

// Second half of a DIY drink: the same tea is poured by the automatic fill, not by holding, while
// the kept toppings drop in one by one alongside it.
void GameplayManager::ShakeDIYDone() {
    isTouchAndFill = false;
    if (WaterController* water = WaterController::Instance()) water->FillWater(-1);
    StartCoroutine(SpawnToppingDIY());
    if (GameplayPanelLink* panel = gameplayPanel.get()) {
        panel->UnShowStep();
        panel->ActiveButtonSelectTopping(false);
    }
}

platform::Routine GameplayManager::SpawnToppingDIY() {
    // Last added first; the list may change during the waits, so it is re-checked each time.
    for (std::size_t remaining = listTopping.size(); remaining > 0; --remaining) {
        co_await platform::WaitForSeconds(DIY_TOPPING_INTERVAL);
        // If a new start emptied the list during a wait, the remaining positions are past its end
        // and are skipped. With 41 toppings the indexes run from 40 down to 0, about 4.1 seconds
        // in all.
        if (remaining > listTopping.size()) continue;
        platform::SceneObject* topping = listTopping[remaining - 1].get();
        const platform::Transform* input = inputTopping.get();
        if (topping == nullptr) continue;
        if (input != nullptr) topping->transform().SetPosition(input->position());
        topping->SetActive(true);
    }
    canClearListToppingDIY = true;
}

// Gravity follows the up direction of the topping input point. With up at (0, 1) it becomes (0,
// 9.8), the reverse of what ResetGravity sets, and it stays so until that is called.
void GameplayManager::ChangeGravity() {
    const platform::Transform* input = inputTopping.get();
    if (input == nullptr) return;
    scene().physics().SetGravity(input->up().xy() * GRAVITY);
}

void GameplayManager::ResetGravity() {
    scene().physics().SetGravity({0.0f, -GRAVITY});
}

void GameplayManager::ResetRotations() {
    transform().SetRotation(platform::Quaternion::identity());
    if (Spaceship* cup = Spaceship::Instance())
        cup->transform().SetRotation(platform::Quaternion::identity());
}

void GameplayManager::ClearListTopping() {
    SmartPool* pool = SmartPool::Instance();
    for (const auto& topping : listTopping) {
        platform::SceneObject* t = topping.get();
        if (t == nullptr) continue;
        t->SetTag("Topping");
        if (pool != nullptr) pool->Despawn(t);
    }
    listTopping.clear();
}

// Makes one zeroed counter per topping id. Without a DataManager, or with a max_topping of 0 or
// less, the list is empty and AddToppingToListCountTopping ignores every id.
void GameplayManager::ClearListCountTopping() {
    const DataManager* data = DataManager::Instance();
    const int count = data != nullptr ? data->max_topping : 0;
    listCountTopping.assign(static_cast<std::size_t>(count > 0 ? count : 0), 0);
}

void GameplayManager::AddToppingToListCountTopping(int _id) {
    // Ids come from the topping list, below the catalogue size; any other would write past it.
    if (_id < 0 || static_cast<std::size_t>(_id) >= listCountTopping.size()) return;
    ++listCountTopping[static_cast<std::size_t>(_id)];
}

// A missing background or sprite is reported as an empty name, so the drink is still logged.
void GameplayManager::LogEndOfDrink(std::string_view complete) {
    FirebaseManagerLink* analytics = firebaseManager.get();
    if (analytics == nullptr) return;
    const platform::SpriteRenderer* bg = bgCurrent.get();
    const std::string bgName = bg != nullptr && bg->sprite ? bg->sprite->name : std::string();
    analytics->Log_End_Making_Boba(Mode(), indexTeaCurrent, drinkButtonTrue ? "drink_button" : "shake_remake",
                                   complete, bgName, listCountTopping);
}
