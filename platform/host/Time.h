#pragma once

#include <cstdint>

namespace platform {

// The engine's clocks for the current frame. Scaled time follows the time scale; unscaled and
// real time do not. The headless backend advances real time by its fixed step, so runs repeat.
struct Time {
    float deltaTime = 0.0f;          // scaled seconds of this frame
    float unscaledDeltaTime = 0.0f;  // real seconds of this frame
    double time = 0.0;               // scaled seconds at the start of this frame
    double unscaledTime = 0.0;       // real seconds at the start of this frame
    double realtimeSinceStartup = 0.0;
    float timeScale = 1.0f;
    // Longest scaled step one frame may take, so a stall does not tunnel physics or skip states.
    float maximumDeltaTime = 1.0f / 3.0f;
    std::int64_t frameCount = 0;
};

}  // namespace platform
