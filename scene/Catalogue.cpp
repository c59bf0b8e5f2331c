/*
 * Builds the lists of teas, toppings and backgrounds from the catalogue's text. Each line goes
 * through the checks that all kinds share, for field count, id and colour, and then through those
 * of its own kind before it joins its list. Ids have to follow the order of the lines, so an
 * entry's place in its list can be worked out from its id. The first error ends the parse and no
 * partial catalogue is returned.
 */
#include "scene/Catalogue.h"

#include "engine/WholeFile.h"
#include "scene/LineFields.h"
#include "scene/TextLines.h"

namespace {

// Both ends are shut out here: 0 and 5 themselves fail, unlike the limits of ParseBetween, which
// pass.
bool ParseSize(const std::string& text, float& value) {
    return LineFields::Float(text, value) && value > 0.0f && value < 5.0f;
}

bool ParseBetween(const std::string& text, float low, float high, float& value) {
    return LineFields::Float(text, value) && value >= low && value <= high;
}

}  // namespace

std::optional<Catalogue> Catalogue::Parse(std::string_view text, std::string_view fileName,
                                          std::string& error) {
    Catalogue catalogue;
    TextLines lines(text);
    // Reads the line number when called, so it names the line the loop is on at that moment.
    auto fail = [&](const std::string& what) {
        error = std::string(fileName) + ":" + std::to_string(lines.number()) + ": " + what;
        return std::nullopt;
    };
    auto failAtEnd = [&](const std::string& what) {
        error = std::string(fileName) + ":" + std::to_string(lines.EndLine()) + ": " + what;
        return std::nullopt;
    };

    for (std::string_view raw; lines.Next(raw);) {
        const LineFields line(raw);
        if (line.unterminated()) return fail("expected a closing \" after the name");
        if (line.empty()) continue;
        const std::string& kind = line.fields().front();
        // With the kind taken off, every kind has its id at 0, its name at 1 and its colour at 2,
        // and the counts below leave the kind out.
        const std::vector<std::string> fields(line.fields().begin() + 1, line.fields().end());

        int id = 0;
        std::uint32_t colour = 0;
        if (kind == "tea" || kind == "background") {
            // The counts are settled before any field is read by index, here and in the checks
            // that follow.
            if (fields.size() != 3) return fail("expected " + kind + " <id> \"<name>\" <#RRGGBB>");
        } else if (kind == "topping") {
            if (fields.size() != 5 && fields.size() != 8)
                return fail(
                    "expected topping <id> \"<name>\" <#RRGGBB> <round|cube> <size> "
                    "[<density> <friction> <bounciness>]");
        } else {
            return fail("expected tea, topping or background, got " + TextLines::Quoted(kind));
        }
        if (!LineFields::Int(fields[0], id))
            return fail("expected a whole number id, got " + TextLines::Quoted(fields[0]));
        if (!LineFields::Colour(fields[2], colour))
            return fail("expected a colour like #C8A27C, got " + TextLines::Quoted(fields[2]));

        if (kind == "tea") {
            // The list's length is the only id accepted next: after teas 0 and 1 it must be 2, so
            // gaps and repeats both fail. Each kind counts by its own list, so lines of different
            // kinds may be mixed.
            if (id != static_cast<int>(catalogue.teas_.size()))
                return fail("expected tea " + std::to_string(catalogue.teas_.size()) +
                            " next (teas run from 0 in order)");
            catalogue.teas_.push_back(Tea{id, fields[1], colour});
        } else if (kind == "background") {
            // Backgrounds count from 1, so background 3 sits at index 2 of its list.
            if (id != static_cast<int>(catalogue.backgrounds_.size()) + 1)
                return fail("expected background " + std::to_string(catalogue.backgrounds_.size() + 1) +
                            " next (backgrounds run from 1 in order)");
            catalogue.backgrounds_.push_back(Background{id, fields[1], colour});
        } else {
            if (id != static_cast<int>(catalogue.toppings_.size()))
                return fail("expected topping " + std::to_string(catalogue.toppings_.size()) +
                            " next (toppings run from 0 in order)");
            Shape shape{};
            if (fields[3] == "round")
                shape = Shape::Round;
            else if (fields[3] == "cube")
                shape = Shape::Cube;
            else
                return fail("expected the shape round or cube, got " + TextLines::Quoted(fields[3]));
            float size = 0.0f;
            if (!ParseSize(fields[4], size))
                return fail("expected a size between 0 and 5, got " + TextLines::Quoted(fields[4]));
            Topping topping{id, fields[1], colour, shape, size};
            // The three physical values come together or not at all; a line of five fields keeps
            // the defaults of Topping.
            if (fields.size() == 8) {
                if (!ParseBetween(fields[5], 0.01f, 100.0f, topping.density))
                    return fail("expected a density between 0.01 and 100, got " +
                                TextLines::Quoted(fields[5]));
                if (!ParseBetween(fields[6], 0.0f, 10.0f, topping.friction))
                    return fail("expected a friction between 0 and 10, got " + TextLines::Quoted(fields[6]));
                if (!ParseBetween(fields[7], 0.0f, 1.0f, topping.bounciness))
                    return fail("expected a bounciness between 0 and 1, got " + TextLines::Quoted(fields[7]));
            }
            catalogue.toppings_.push_back(topping);
        }
    }
    // An empty text, or one of blank lines only, gets through the loop without an error and is
    // caught here.
    if (catalogue.teas_.empty()) return failAtEnd("expected at least one tea");
    if (catalogue.toppings_.empty()) return failAtEnd("expected at least one topping");
    if (catalogue.backgrounds_.empty()) return failAtEnd("expected at least one background");
    return catalogue;
}

std::optional<Catalogue> Catalogue::Load(const std::string& path, std::string& error) {
    const std::optional<std::string> text = engine::WholeFile::Read(path, error);
    if (!text) return std::nullopt;
    return Parse(*text, path, error);
}
