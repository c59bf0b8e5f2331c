#pragma once

#include <cstdint>

// State of the liquid in the cup.
enum class StateWater : std::int32_t { None = 0, Fill = 1, Acceleration = 2, EndDring = 3, TouchAndFill = 4 };
