#pragma once

#include <map>
#include <optional>
#include <string>

#include "scene/ArtManifest.h"
#include "scene/BuildSettings.h"
#include "scene/Catalogue.h"

// Everything the scene is built from that is data, not code: the catalogue, the art list and the
// build settings, read from the resource tree.
struct GameContent {
    Catalogue catalogue;
    ArtManifest art;
    BuildSettings settings;
    // What the local remote-configuration service serves ("remote-config.txt").
    std::map<std::string, std::string> remoteTemplate;

    // Reads "catalogue.txt", "art.txt", "settings.txt" and "remote-config.txt" from `resourceDir`; none and
    // the first error when one cannot be read.
    static std::optional<GameContent> Load(const std::string& resourceDir, std::string& error);
};
