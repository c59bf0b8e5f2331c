#include "scene/GameContent.h"

#include "scene/TextFile.h"

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// "KEY = value" lines; blank lines and lines starting with '#' are skipped.
std::optional<std::map<std::string, std::string>> ReadTemplate(const std::string& path, std::string& error) {
    const std::optional<std::string> text = ReadTextFile(path, error);
    if (!text) return std::nullopt;
    std::map<std::string, std::string> values;
    std::string_view rest = *text;
    for (int lineNumber = 1; !rest.empty(); ++lineNumber) {
        const auto newline = rest.find('\n');
        const std::string_view line = Trim(rest.substr(0, newline));
        rest.remove_prefix(newline == std::string_view::npos ? rest.size() : newline + 1);
        if (line.empty() || line.front() == '#') continue;
        const auto equals = line.find('=');
        const std::string_view key =
            equals == std::string_view::npos ? std::string_view() : Trim(line.substr(0, equals));
        if (key.empty()) {
            error = path + ":" + std::to_string(lineNumber) + ": expected <KEY> = <value>, got '" +
                    std::string(line) + "'";
            return std::nullopt;
        }
        values[std::string(key)] = Trim(line.substr(equals + 1));
    }
    return values;
}

}  // namespace

std::optional<GameContent> GameContent::Load(const std::string& resourceDir, std::string& error) {
    auto catalogue = Catalogue::Load(resourceDir + "/catalogue.txt", error);
    if (!catalogue) return std::nullopt;
    auto art = ArtManifest::Load(resourceDir + "/art.txt", error);
    if (!art) return std::nullopt;
    auto settings = BuildSettings::Load(resourceDir + "/settings.txt", error);
    if (!settings) return std::nullopt;
    auto remote = ReadTemplate(resourceDir + "/remote-config.txt", error);
    if (!remote) return std::nullopt;
    return GameContent{std::move(*catalogue), std::move(*art), std::move(*settings), std::move(*remote)};
}
