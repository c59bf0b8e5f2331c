#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Every tea, topping and background the game ships, read from the catalogue file in assets/.
// The game's catalogue sizes (teas, toppings, backgrounds) are the lengths of these lists.
class Catalogue {
public:
    enum class Shape { Round, Cube };

    struct Tea {
        int index;
        std::string name;
        std::uint32_t colour;  // 0xRRGGBBAA
    };
    struct Topping {
        int id;
        std::string name;
        std::uint32_t colour;
        Shape shape;
        float size;  // world units across
        // How it lies in the cup: mass per unit of area, friction, and the share of speed kept in
        // a bounce. Lines that leave them out get these.
        float density = 1.0f;
        float friction = 0.4f;
        float bounciness = 0.1f;
    };
    struct Background {
        int id;
        std::string name;
        std::uint32_t colour;
    };

    // Parses the catalogue text. On a bad line, returns none and sets `error` to
    // "<file>:<line>: <what was expected>".
    static std::optional<Catalogue> Parse(std::string_view text, std::string_view fileName,
                                          std::string& error);
    // Reads and parses a catalogue file; a file that cannot be read is an error too.
    static std::optional<Catalogue> Load(const std::string& path, std::string& error);

    const std::vector<Tea>& teas() const { return teas_; }
    const std::vector<Topping>& toppings() const { return toppings_; }
    const std::vector<Background>& backgrounds() const { return backgrounds_; }

private:
    std::vector<Tea> teas_;
    std::vector<Topping> toppings_;
    std::vector<Background> backgrounds_;
};
