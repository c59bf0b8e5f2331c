#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace services {

// The phone's screen as the ad SDKs on it share it: one full-screen ad at a time, whichever SDK
// shows it. Both ad stand-ins hold the one the services bundle owns, so each refuses a show
// while the other's ad (or one of its own) is up, as the real SDKs do.
class FullScreenAdSlot {
public:
    // Until Release, `ad` (what kind of ad, named in the refusals) holds the screen.
    void Take(std::string_view ad) { holder_ = std::string(ad); }
    void Release() { holder_.reset(); }
    bool taken() const { return holder_.has_value(); }
    // What a refused show is told: the ad that holds the screen.
    std::string RefusalText() const;

private:
    std::optional<std::string> holder_;
};

}  // namespace services
