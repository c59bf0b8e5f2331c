#pragma once

#include <string>
#include <string_view>

namespace services {

// Text as a JSON string, quotes included: what every line we write for jq and log readers needs.
// Control characters become \u00XX, so a record always stays on its one line.
class JsonText {
public:
    static void AppendString(std::string& out, std::string_view text);
};

}  // namespace services
