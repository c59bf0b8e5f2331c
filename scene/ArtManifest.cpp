#include "scene/ArtManifest.h"

#include "scene/LineFields.h"
#include "scene/TextFile.h"
#include "scene/TextLines.h"

std::optional<ArtManifest> ArtManifest::Parse(std::string_view text, std::string_view fileName,
                                              std::string& error) {
    ArtManifest art;
    TextLines lines(text);
    for (std::string_view raw; lines.Next(raw);) {
        const LineFields line(raw);
        auto fail = [&](const char* expected) {
            error = std::string(fileName) + ":" + std::to_string(lines.number()) + ": expected " + expected +
                    ", got " + TextLines::Quoted(raw);
            return std::nullopt;
        };
        if (line.unterminated()) return fail("a closing \" after the path");
        if (line.empty()) continue;
        const std::vector<std::string>& f = line.fields();
        if (f[0] == "sprite") {
            Picture picture{};
            if ((f.size() != 5 && f.size() != 6) || !LineFields::Float(f[2], picture.size.x) ||
                !LineFields::Float(f[3], picture.size.y) || picture.size.x <= 0.0f ||
                picture.size.y <= 0.0f || !LineFields::Colour(f[4], picture.colour))
                return fail("sprite \"<path>\" <width> <height> <#RRGGBB[AA]> [\"<image>\"]");
            picture.path = f[1];
            if (f.size() == 6) picture.image = f[5];
            art.pictures_.push_back(std::move(picture));
        } else if (f[0] == "sound") {
            Sound sound{};
            if (f.size() != 3 || !LineFields::Float(f[2], sound.seconds) || sound.seconds <= 0.0f)
                return fail("sound \"<path>\" <seconds>");
            sound.path = f[1];
            art.sounds_.push_back(std::move(sound));
        } else {
            return fail("sprite or sound");
        }
    }
    return art;
}

std::optional<ArtManifest> ArtManifest::Load(const std::string& path, std::string& error) {
    const std::optional<std::string> text = ReadTextFile(path, error);
    if (!text) return std::nullopt;
    return Parse(*text, path, error);
}
