#pragma once

#include <cstdint>
#include <vector>

// One custom drink as the DIY slots keep it in memory: its liquid and its toppings in the order
// they were added. A record without toppings counts as an empty slot.
struct DataDIY {
    std::int32_t indexWater = 0;
    std::vector<std::int32_t> listTopping;
};
