#pragma once

#include "foundation/DataManager.h"
#include "platform/EngineHost.h"
#include "platform/Ui.h"

// On any button: plays the click sound and reports the click with the screen's name and the
// button's object name.
class PlayClickAudio final : public platform::Component {
public:
    platform::Ref<platform::UiButton> button;
    DataManager::ScreenName screenName = DataManager::ScreenName::Main;

protected:
    void Start() override;
};
