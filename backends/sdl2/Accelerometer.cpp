/*
 * Reads gravity from an SDL sensor if one was opened, otherwise from the last reported reading.
 */
#include "backends/sdl2/Accelerometer.h"

namespace sdl2 {

void Accelerometer::OpenFirst() {
    // A sensor that fails to open leaves sensor_ null, so the search goes on to the next one.
    for (int i = 0; i < SDL_NumSensors() && sensor_ == nullptr; ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) sensor_.reset(SDL_SensorOpen(i));
}

std::optional<platform::Vector3> Accelerometer::acceleration() const {
    float data[3] = {0.0f, 0.0f, 0.0f};
    if (sensor_ == nullptr) return reported_;
    // A failed read gives none; it does not fall back to reported_.
    if (SDL_SensorGetData(sensor_.get(), data, 3) != 0) return std::nullopt;
    return ToGame(data);
}

platform::Vector3 Accelerometer::ToGame(const float (&metresPerSecondSquared)[3]) {
    const float k = -1.0f / SDL_STANDARD_GRAVITY;
    return {metresPerSecondSquared[0] * k, metresPerSecondSquared[1] * k, metresPerSecondSquared[2] * k};
}

}  // namespace sdl2
