#pragma once

#include <string_view>
#include <vector>

#include "links/ModePlay.h"

// The analytics reports of the drink itself: a drink started, a drink ended with the count of
// each topping that went in, and the player's running total of drinks.
class FirebaseManagerLink {
public:
    virtual ~FirebaseManagerLink() = default;
    virtual void Log_Make_Boba(ModePlay _mode, int _indexTea, std::string_view _method) = 0;
    virtual void Log_End_Making_Boba(ModePlay _mode, int _indexTea, std::string_view _method,
                                     std::string_view _complete, std::string_view _currentBG,
                                     const std::vector<int>& listCountTopping) = 0;
    virtual void SetUserPropertyTotalDrink(int _total) = 0;
};
