#pragma once

#include "platform/EngineHost.h"
#include "platform/Ui.h"

// The loading label, cycled by the loading screen's animation.
class LoadingText final : public platform::Component {
public:
    platform::Ref<platform::UiText> textLoading;

    void ALoadding();
    void BLoadding();
    void CLoadding();
};
