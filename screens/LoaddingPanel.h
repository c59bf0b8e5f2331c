#pragma once

#include "platform/EngineHost.h"
#include "platform/Ui.h"

// The loading screen shown at launch: its cup fills over 5.5 s, then an app-open ad is offered,
// and when it is closed (or none shows) the main menu opens.
class LoaddingPanel final : public platform::Component {
public:
    static constexpr float FILL_SECONDS = 5.5f;

    platform::Ref<platform::UiImage> iconCup;

protected:
    void OnEnable() override;

private:
    void OnLoadingDone();
};
