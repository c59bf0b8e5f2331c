#pragma once

#include <string>
#include <string_view>

#include "app/overlay/OverlayReadout.h"

namespace platform {
class PreferenceStore;
}

// Turns what the developer typed for a stored value into a write of the store, keeping the type
// the value already has: the game reads each key with one type, and a value written with another
// would read as the default.
namespace overlay {

class PreferenceEditor {
public:
    // Writes `text` to `key` as `current`'s type; false, with why, when the text is not a value
    // of that type, and then the store is left as it was.
    static bool Write(platform::PreferenceStore& store, std::string_view key,
                      const OverlayReadout::PreferenceValue& current, std::string_view text,
                      std::string& error);
};

}  // namespace overlay
