#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/Vector2.h"

// The game's pictures and sounds besides the catalogue's, by the paths the game loads them by,
// read from "art.txt" in the resource tree: the screens' art with its sizes, the cup, the steam,
// and the sounds with their lengths.
class ArtManifest {
public:
    struct Picture {
        std::string path;
        platform::Vector2 size;  // world units
        std::uint32_t colour;    // 0xRRGGBBAA
        std::string image;       // image file in the resource tree, empty when none
    };
    struct Sound {
        std::string path;
        float seconds;
    };

    // Parses the manifest text. On a bad line, returns none and sets `error` to
    // "<file>:<line>: expected <what>, got '<line>'".
    static std::optional<ArtManifest> Parse(std::string_view text, std::string_view fileName,
                                            std::string& error);
    static std::optional<ArtManifest> Load(const std::string& path, std::string& error);

    const std::vector<Picture>& pictures() const { return pictures_; }
    const std::vector<Sound>& sounds() const { return sounds_; }

private:
    std::vector<Picture> pictures_;
    std::vector<Sound> sounds_;
};
