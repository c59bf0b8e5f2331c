#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/host/Component.h"

namespace engine {

// A looping animation made in the scene for a UI element: calls its events at their times
// (seconds from the start, on the scaled clock), over and over, from the start each time its
// object is shown.
class UiAnimation final : public platform::Component {
public:
    struct Event {
        float time = 0.0f;
        std::function<void()> call;
    };
    std::vector<Event> events;  // in order of time, within the length
    float length = 1.0f;

protected:
    void OnEnable() override;
    void Update() override;

private:
    float time_ = 0.0f;
    std::size_t next_ = 0;
};

}  // namespace engine
