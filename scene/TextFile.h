#pragma once

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

// The whole text of a file the game reads at start (catalogue, settings, scenarios); none and
// "<path>: cannot be read" when it cannot be opened.
inline std::optional<std::string> ReadTextFile(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
