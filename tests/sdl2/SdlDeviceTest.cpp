#include "backends/sdl2/SdlDevice.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "backends/sdl2/GameControllers.h"
#include "backends/sdl2/WindowShake.h"

namespace {

using sdl2::SdlDevice;
using sdl2::WindowShake;

double Now() {
    return static_cast<double>(SDL_GetTicks64()) / 1000.0;
}

// Whether the window's picture shakes a moment from now, a buzz's stand-in.
bool Shaking(const WindowShake& shake) {
    const WindowShake::Offset o = shake.At(Now() + 0.02);
    return o.x != 0.0f || o.y != 0.0f;
}

// A phone's own motor takes the vibration whole, as long as a controller would rumble, and the
// window no longer shakes for it; a motor that cannot buzz leaves it to the window as before.
TEST(SdlDeviceTest, APhonesOwnMotorTakesTheVibrationBeforeTheWindowShakes) {
    const sdl2::GameControllers controllers;
    struct Case {
        bool motorBuzzes;
        bool windowShakes;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        WindowShake shake;
        SdlDevice device(controllers, shake);
        std::vector<unsigned> buzzes;
        device.SetMotor([&](unsigned milliseconds) {
            buzzes.push_back(milliseconds);
            return c.motorBuzzes;
        });
        device.Vibrate();
        EXPECT_EQ(buzzes, std::vector<unsigned>{SdlDevice::kVibrationMilliseconds});
        EXPECT_EQ(Shaking(shake), c.windowShakes) << "motor buzzes: " << c.motorBuzzes;
    }
}

TEST(SdlDeviceTest, WithoutAMotorNorAControllerTheWindowShakes) {
    const sdl2::GameControllers controllers;
    WindowShake shake;
    SdlDevice device(controllers, shake);
    device.Vibrate();
    EXPECT_TRUE(Shaking(shake));
}

}  // namespace
