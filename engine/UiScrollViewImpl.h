#pragma once

#include "platform/Ui.h"
#include "platform/host/Ref.h"

namespace engine {

// The engine's list window. Showing and hiding a list animates the window's height. A finger
// dragged up or down from inside the window scrolls the content, within its height; the
// content's anchored y is how far it is scrolled.
class UiScrollViewImpl final : public platform::UiScrollView {
public:
    platform::Ref<platform::UiRect> content;

protected:
    void Update() override;

private:
    bool dragging_ = false;
    float grabbedAt_ = 0.0f;  // the content's anchored y when the finger went down
    float fingerAt_ = 0.0f;   // the finger's world y when it went down
};

}  // namespace engine
