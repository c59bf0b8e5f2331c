/*
 * Reads the manifest of pictures and sounds line by line into two lists. Load fetches the whole
 * file and hands its text to Parse, which picks the kind of entry by the first field of each line.
 * The first bad line ends the parse, so a caller gets the whole manifest or none of it.
 */
#include "scene/ArtManifest.h"

#include "engine/WholeFile.h"
#include "scene/LineFields.h"
#include "scene/TextLines.h"

namespace {

// The camera shows 20 world units; a picture a thousand units across is a typo, and the bound keeps
// every size finite through the scene's arithmetic (NaN and infinity fail it too).
constexpr float kLargestSize = 1000.0f;
// No sound of the game runs for an hour.
constexpr float kLongestSound = 3600.0f;

// Zero fails, while `most` itself passes.
bool Within(const std::string& text, float most, float& value) {
    return LineFields::Float(text, value) && value > 0.0f && value <= most;
}

}  // namespace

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
            // The count, which includes the word "sprite", is tested first, so the fields read
            // after it exist. With five fields the image stays empty.
            if ((f.size() != 5 && f.size() != 6) || !Within(f[2], kLargestSize, picture.size.x) ||
                !Within(f[3], kLargestSize, picture.size.y) || !LineFields::Colour(f[4], picture.colour))
                return fail(
                    "sprite \"<path>\" <width> <height> <#RRGGBB[AA]> [\"<image>\"], sizes above 0 and at "
                    "most 1000");
            picture.path = f[1];
            if (f.size() == 6) picture.image = f[5];
            // Entries keep the order of the file, and a path given twice is stored twice.
            art.pictures_.push_back(std::move(picture));
        } else if (f[0] == "sound") {
            Sound sound{};
            // As with sprites, the count guards the read of f[2].
            if (f.size() != 3 || !Within(f[2], kLongestSound, sound.seconds))
                return fail("sound \"<path>\" <seconds>, above 0 and at most an hour (3600)");
            sound.path = f[1];
            art.sounds_.push_back(std::move(sound));
        } else {
            return fail("sprite or sound");
        }
    }
    return art;
}

std::optional<ArtManifest> ArtManifest::Load(const std::string& path, std::string& error) {
    const std::optional<std::string> text = engine::WholeFile::Read(path, error);
    if (!text) return std::nullopt;
    return Parse(*text, path, error);
}
