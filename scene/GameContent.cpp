#include "scene/GameContent.h"

#include "scene/TextFile.h"
#include "scene/TextLines.h"

namespace {

// "KEY = value" lines; blank lines and lines starting with '#' are skipped.
std::optional<std::map<std::string, std::string>> ReadTemplate(const std::string& path, std::string& error) {
    const std::optional<std::string> text = ReadTextFile(path, error);
    if (!text) return std::nullopt;
    std::map<std::string, std::string> values;
    TextLines lines(*text);
    for (std::string_view raw; lines.Next(raw);) {
        const std::string_view line = TextLines::Trim(raw);
        if (line.empty() || line.front() == '#') continue;
        const auto equals = line.find('=');
        const std::string_view key =
            equals == std::string_view::npos ? std::string_view() : TextLines::Trim(line.substr(0, equals));
        if (key.empty()) {
            error = path + ":" + std::to_string(lines.number()) + ": expected <KEY> = <value>, got '" +
                    std::string(line) + "'";
            return std::nullopt;
        }
        values[std::string(key)] = TextLines::Trim(line.substr(equals + 1));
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
