#pragma once

#include <string>
#include <string_view>

#include "services/ServiceStandIns.h"

namespace services {

// The ad stand-ins' failures that a player asks for by name on the game's command line, the
// ones a scenario scripts: loads and shows that fail, no rewarded video to be had.
class AdFailures {
public:
    // Every name, as the command line's help lists them.
    static std::string Names();
    // Whether every name in the comma-separated `list` is known; if not, `error` says which is not.
    static bool Check(std::string_view list, std::string& error);
    // Makes the stand-ins fail as the checked `list` names.
    static void Apply(std::string_view list, ServiceStandIns& services);
};

}  // namespace services
