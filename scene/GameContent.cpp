#include "scene/GameContent.h"

#include <fstream>

namespace {

std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    const auto last = s.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

std::optional<std::map<std::string, std::string>> ReadTemplate(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    std::map<std::string, std::string> values;
    int lineNumber = 0;
    for (std::string line; std::getline(file, line);) {
        ++lineNumber;
        const std::string text = Trim(line);
        if (text.empty() || text.front() == '#') continue;
        const auto equals = text.find('=');
        const std::string key = equals == std::string::npos ? std::string() : Trim(text.substr(0, equals));
        if (key.empty()) {
            error =
                path + ":" + std::to_string(lineNumber) + ": expected <KEY> = <value>, got '" + text + "'";
            return std::nullopt;
        }
        values[key] = Trim(text.substr(equals + 1));
    }
    return values;
}

}  // namespace

std::optional<GameContent> GameContent::Load(const std::string& resourceDir, std::string& error) {
    auto catalogue = Catalogue::Load(resourceDir + "/catalogue.txt", error);
    if (!catalogue) return std::nullopt;
    auto settings = BuildSettings::Load(resourceDir + "/settings.txt", error);
    if (!settings) return std::nullopt;
    auto remote = ReadTemplate(resourceDir + "/remote-config.txt", error);
    if (!remote) return std::nullopt;
    return GameContent{std::move(*catalogue), std::move(*settings), std::move(*remote)};
}
