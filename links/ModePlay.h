#pragma once

#include <cstdint>
#include <string_view>

// The game mode a drink was made in, as analytics reports it.
enum class ModePlay : std::int32_t { Play = 0, Diy = 1 };

constexpr std::string_view ModePlayName(ModePlay mode) {
    return mode == ModePlay::Play ? "Play" : "Diy";
}
