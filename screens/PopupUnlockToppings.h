#pragma once

#include "platform/EngineHost.h"
#include "platform/Ui.h"

// The popup over the gameplay screen that offers a locked topping or background for a rewarded
// video, and unlocks it for good when the reward is earned.
class PopupUnlockToppings final : public platform::Component {
public:
    static constexpr float TIME = 0.3f;
    static constexpr float RATIO_FADE_BLACK = 0.0f;

    int id = 0;
    platform::Ref<platform::UiImage> iconTopping;
    platform::Ref<platform::UiButton> button;
    platform::Ref<platform::UiButton> buttonX;
    platform::Ref<platform::SceneObject> bg;
    platform::Ref<platform::SceneObject> topping;
    platform::Ref<platform::UiImage> iconBG;
    bool isTopping = false;
    platform::Ref<platform::Transform> popup;
    platform::Ref<platform::UiImage> bgBlack;

    void SetIdTopping(int _id);
    void SetIDBG(int _id);
    void OpenPopup();
    void ClosePopup();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void OnClickVideo();
    void OnReward();
};
