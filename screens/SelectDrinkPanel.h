#pragma once

#include "platform/EngineHost.h"
#include "platform/Ui.h"

// The drink carousel: the previous, current and next tea, Back and Next to move through the
// teas (wrapping at both ends), Drink to start a normal game with the tea in the centre.
class SelectDrinkPanel final : public platform::Component {
public:
    static constexpr float TIME_TRANSITION = 0.2f;

    platform::Ref<platform::UiButton> buttonDrink;
    platform::Ref<platform::UiButton> buttonNext;
    platform::Ref<platform::UiButton> buttonBack;
    platform::Ref<platform::UiButton> buttonBackToMain;
    int indexCurrent = 0;
    platform::Ref<platform::UiImage> imageWaterBack;
    platform::Ref<platform::UiImage> imageWater;
    platform::Ref<platform::UiImage> imageWaterNext;
    platform::Vector3 posWaterBackRoot{};
    platform::Vector3 posWaterRoot{};
    platform::Vector3 posWaterNextRoot{};
    bool canSwitch = true;

    void OnClickButtonDrink();
    void OnClickButtonNext();
    void OnClickButtonBack();
    void OnClickButtonBackToMain();
    void ChangeWater();

protected:
    void Awake() override;
    void Start() override;

private:
    void Turn(int step);
};
