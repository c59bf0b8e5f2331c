#pragma once

#include <string_view>

// Interstitial requests at a named placement; the ad manager decides whether one shows.
class AdManagerLink {
public:
    virtual ~AdManagerLink() = default;
    virtual void ShowInter(std::string_view _placement) = 0;
};
