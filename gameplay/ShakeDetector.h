#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/EngineHost.h"
#include "platform/Input.h"

// The shake detector shared by the global detector and the DIY shake screen: a low-pass filter
// over the accelerometer's sideways and vertical axes, and a shake when the reading departs from
// the filtered value by at least the threshold. One shake per arming. `Base` is the component
// class the detector sits on (a manager singleton or a plain screen component).
template <class Base>
class ShakeDetector : public Base {
public:
    std::vector<std::function<void()>> onShake;
    float shakeDetectionThreshold = 2.0f;  // squared before the first frame
    float accelerometerUpdateInterval = 1.0f / 60.0f;
    float lowPassKernelWidthInSeconds = 1.0f;
    float lowPassFilterFactor = 0.0f;
    platform::Vector2 lowPassValue{};
    bool canShake = false;

protected:
    void Start() override {
        lowPassFilterFactor = accelerometerUpdateInterval / lowPassKernelWidthInSeconds;
        shakeDetectionThreshold = shakeDetectionThreshold * shakeDetectionThreshold;
        lowPassValue = this->scene().input().acceleration().xy();
    }

    void Update() override {
        if (!canShake) return;
        const platform::Vector2 reading = this->scene().input().acceleration().xy();
        // Applied once per frame, whatever the frame time.
        lowPassValue = lowPassValue + (reading - lowPassValue) * std::clamp(lowPassFilterFactor, 0.0f, 1.0f);
        const platform::Vector2 departure = reading - lowPassValue;
        if (departure.sqrMagnitude() < shakeDetectionThreshold) return;
        // A listener may add listeners; those hear the next shake.
        const std::size_t listeners = onShake.size();
        for (std::size_t i = 0; i < listeners; ++i)
            if (onShake[i]) onShake[i]();
        canShake = false;
    }
};
