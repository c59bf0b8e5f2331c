#pragma once

#include <string_view>

// The full name of a type as written in the code, taken from the compiler's own text for the
// function below ("... [with T = SmartPool; ...]" on g++ and clang). Managers use it in their
// object names and messages.
template <class T>
constexpr std::string_view TypeName() {
    constexpr std::string_view text = __PRETTY_FUNCTION__;
    constexpr std::string_view marker = "T = ";
    constexpr auto start = text.find(marker) + marker.size();
    constexpr auto end = text.find_first_of(";]", start);
    return text.substr(start, end - start);
}
