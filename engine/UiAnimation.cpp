#include "engine/UiAnimation.h"

#include "platform/host/Scene.h"
#include "platform/host/Time.h"

namespace engine {

void UiAnimation::OnEnable() {
    time_ = 0.0f;
    next_ = 0;
}

void UiAnimation::Update() {
    if (length <= 0.0f) return;
    time_ += scene().time().deltaTime;
    // A long frame may pass several events, or wrap past the end more than once.
    while (true) {
        while (next_ < events.size() && events[next_].time <= time_) {
            const std::size_t due = next_++;
            if (events[due].call) events[due].call();
        }
        if (time_ < length) return;
        time_ -= length;
        next_ = 0;
    }
}

}  // namespace engine
