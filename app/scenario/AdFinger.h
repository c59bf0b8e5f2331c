#pragma once

#include "platform/host/Vector2.h"

namespace headless {
struct HeadlessPlatform;
}

// The scenario's finger on a phone whose screen a full-screen ad may cover. While an ad is on
// screen it has the pointer, as the window's ad cards take a press: a finger that lands then is
// the ad's, and the game sees neither its press nor its moves and lift, even when it lifts after
// the ad has gone. A finger already down when the ad came up stays the game's.
class AdFinger {
public:
    void Down(headless::HeadlessPlatform& phone, platform::Vector2 at);
    void Move(headless::HeadlessPlatform& phone, platform::Vector2 at);
    void Up(headless::HeadlessPlatform& phone);
    // Whether an ad holds the screen now, so that a finger landing would land on it.
    static bool Covered(const headless::HeadlessPlatform& phone);

private:
    bool onAd_ = false;
};
