#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace web {

// How a preference is kept in the browser's storage, which holds only texts: the value's type and
// the value in one text ("i:7", "f:0.5", "s:,0,1,3,"), so that a value reads back with the type
// it was written with and, for a float, bit for bit.
class StoredValue {
public:
    using Value = std::variant<int, float, std::string>;

    static std::string Encode(const Value& value);
    // None for a text this game did not write (another page's, or damaged): the key then reads
    // as absent, and the next write replaces it.
    static std::optional<Value> Decode(std::string_view text);
};

}  // namespace web
