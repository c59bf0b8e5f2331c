/*
 * Loads four data files in turn and stops at the first failure, so a caller gets complete content
 * or none.
 */
#include "scene/GameContent.h"

#include "scene/RemoteTemplate.h"

std::optional<GameContent> GameContent::Load(const std::string& resourceDir, std::string& error) {
    auto catalogue = Catalogue::Load(resourceDir + "/catalogue.txt", error);
    if (!catalogue) return std::nullopt;
    auto art = ArtManifest::Load(resourceDir + "/art.txt", error);
    if (!art) return std::nullopt;
    auto settings = BuildSettings::Load(resourceDir + "/settings.txt", error);
    if (!settings) return std::nullopt;
    auto remote = RemoteTemplate::Load(resourceDir + "/remote-config.txt", error);
    if (!remote) return std::nullopt;
    // Values are matched to members by position, so this order must follow the struct's
    // declaration.
    return GameContent{std::move(*catalogue), std::move(*art), std::move(*settings), std::move(*remote)};
}
