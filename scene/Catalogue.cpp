#include "scene/Catalogue.h"

#include "scene/TextFile.h"

#include <charconv>

namespace {

// Splits one line into fields: blank-separated words and double-quoted names.
class LineReader {
public:
    explicit LineReader(std::string_view line) : rest_(line) {}

    bool Next(std::string& field) {
        while (!rest_.empty() && (rest_.front() == ' ' || rest_.front() == '\t')) rest_.remove_prefix(1);
        if (rest_.empty()) return false;
        if (rest_.front() == '"') {
            const auto close = rest_.find('"', 1);
            if (close == std::string_view::npos) {
                unterminated_ = true;
                return false;
            }
            field.assign(rest_.substr(1, close - 1));
            rest_.remove_prefix(close + 1);
            return true;
        }
        const auto end = rest_.find_first_of(" \t");
        field.assign(rest_.substr(0, end));
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end);
        return true;
    }
    bool unterminated() const { return unterminated_; }

private:
    std::string_view rest_;
    bool unterminated_ = false;
};

bool ParseInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

bool ParseSize(const std::string& text, float& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value > 0.0f && value < 5.0f;
}

bool ParseColour(const std::string& text, std::uint32_t& colour) {
    if (text.size() != 7 || text[0] != '#') return false;
    std::uint32_t rgb = 0;
    auto [ptr, ec] = std::from_chars(text.data() + 1, text.data() + 7, rgb, 16);
    if (ec != std::errc() || ptr != text.data() + 7) return false;
    colour = (rgb << 8u) | 0xffu;
    return true;
}

}  // namespace

std::optional<Catalogue> Catalogue::Parse(std::string_view text, std::string_view fileName,
                                          std::string& error) {
    Catalogue catalogue;
    int lineNumber = 0;
    auto fail = [&](const std::string& what) {
        error = std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + what;
        return std::nullopt;
    };

    while (!text.empty()) {
        ++lineNumber;
        const auto newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        LineReader reader(line);
        std::string kind;
        if (!reader.Next(kind) || kind.front() == '#') {
            if (reader.unterminated()) return fail("expected a closing \" after the name");
            continue;
        }
        std::vector<std::string> fields;
        for (std::string field; reader.Next(field);) fields.push_back(field);
        if (reader.unterminated()) return fail("expected a closing \" after the name");

        int id = 0;
        std::uint32_t colour = 0;
        if (kind == "tea" || kind == "background") {
            if (fields.size() != 3) return fail("expected " + kind + " <id> \"<name>\" <#RRGGBB>");
        } else if (kind == "topping") {
            if (fields.size() != 5)
                return fail("expected topping <id> \"<name>\" <#RRGGBB> <round|cube> <size>");
        } else {
            return fail("expected tea, topping or background, got '" + kind + "'");
        }
        if (!ParseInt(fields[0], id)) return fail("expected a whole number id, got '" + fields[0] + "'");
        if (!ParseColour(fields[2], colour))
            return fail("expected a colour like #C8A27C, got '" + fields[2] + "'");

        if (kind == "tea") {
            if (id != static_cast<int>(catalogue.teas_.size()))
                return fail("expected tea " + std::to_string(catalogue.teas_.size()) +
                            " next (teas run from 0 in order)");
            catalogue.teas_.push_back(Tea{id, fields[1], colour});
        } else if (kind == "background") {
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
                return fail("expected the shape round or cube, got '" + fields[3] + "'");
            float size = 0.0f;
            if (!ParseSize(fields[4], size))
                return fail("expected a size between 0 and 5, got '" + fields[4] + "'");
            catalogue.toppings_.push_back(Topping{id, fields[1], colour, shape, size});
        }
    }
    if (catalogue.teas_.empty()) return fail("expected at least one tea");
    if (catalogue.toppings_.empty()) return fail("expected at least one topping");
    if (catalogue.backgrounds_.empty()) return fail("expected at least one background");
    return catalogue;
}

std::optional<Catalogue> Catalogue::Load(const std::string& path, std::string& error) {
    const std::optional<std::string> text = ReadTextFile(path, error);
    if (!text) return std::nullopt;
    return Parse(*text, path, error);
}
