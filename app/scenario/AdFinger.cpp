/*
 * Decides once, as a finger goes down, whether its whole gesture reaches the game's input or is
 * withheld.
 */
#include "app/scenario/AdFinger.h"

#include "backends/headless/HeadlessPlatform.h"

void AdFinger::Down(headless::HeadlessPlatform& phone, platform::Vector2 at) {
    onAd_ = Covered(phone);
    if (!onAd_) phone.input.PointerDown(at);
}

void AdFinger::Move(headless::HeadlessPlatform& phone, platform::Vector2 at) {
    if (!onAd_) phone.input.PointerMove(at);
}

void AdFinger::Up(headless::HeadlessPlatform& phone) {
    if (!onAd_) phone.input.PointerUp();
    // Cleared last, since the test above still needs the landing's answer.
    onAd_ = false;
}

bool AdFinger::Covered(const headless::HeadlessPlatform& phone) {
    return phone.services.adScreen.taken();
}
