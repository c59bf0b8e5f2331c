#pragma once

#include <chrono>

namespace platform {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

using UtcTime = std::chrono::sys_time<std::chrono::milliseconds>;
using LocalTime = std::chrono::local_time<std::chrono::milliseconds>;

// The phone around the game: vibration, display, network and clocks.
class Device {
public:
    virtual ~Device() = default;

    virtual void Vibrate() = 0;
    // Display size in pixels.
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    virtual NetworkReachability internetReachability() const = 0;
    virtual UtcTime UtcNow() const = 0;
    // Wall-clock date and time of the player's time zone.
    virtual LocalTime LocalNow() const = 0;
};

}  // namespace platform
