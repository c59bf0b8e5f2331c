/*
 * Parses drink catalogues and checks the entries read, the message for each kind of faulty line,
 * and the contents of the shipped file. Teas, toppings and backgrounds go to separate lists whose
 * ids must run without gaps, from 0 for teas and toppings and from 1 for backgrounds. The shipped
 * file is tested for size, because the player's defaults refer to entries by number.
 */
#include "scene/Catalogue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Has one topping with the optional density, friction and bounciness and one without, so a single
// text covers both forms. Its comment and blank line must be skipped.
constexpr const char* kSmall = R"(# comment
tea 0 "Milk Tea" #C8A27C
topping 0 "Pearls" #2B1A12 round 0.34
topping 1 "Jelly" #F4F1E1 cube 0.3 0.9 0.2 0.25

background 1 "Cafe" #F6E3C5
)";

TEST(CatalogueTest, ReadsEntriesInOrder) {
    std::string error;
    auto catalogue = Catalogue::Parse(kSmall, "small.txt", error);
    ASSERT_TRUE(catalogue) << error;
    ASSERT_EQ(catalogue->teas().size(), 1u);
    EXPECT_EQ(catalogue->teas()[0].name, "Milk Tea");
    // The file gives six digits and the parser adds the opaque alpha, so #C8A27C becomes
    // 0xC8A27CFF.
    EXPECT_EQ(catalogue->teas()[0].colour, 0xC8A27CFFu);
    ASSERT_EQ(catalogue->toppings().size(), 2u);
    EXPECT_EQ(catalogue->toppings()[1].shape, Catalogue::Shape::Cube);
    EXPECT_FLOAT_EQ(catalogue->toppings()[1].size, 0.3f);
    // How a topping lies in the cup is optional; a line without it gets the defaults.
    EXPECT_FLOAT_EQ(catalogue->toppings()[1].density, 0.9f);
    EXPECT_FLOAT_EQ(catalogue->toppings()[1].friction, 0.2f);
    EXPECT_FLOAT_EQ(catalogue->toppings()[1].bounciness, 0.25f);
    // Topping 0 stops after its size, so these are the defaults. Changing them in the parser
    // alters how each topping without its own values behaves.
    EXPECT_FLOAT_EQ(catalogue->toppings()[0].density, 1.0f);
    EXPECT_FLOAT_EQ(catalogue->toppings()[0].friction, 0.4f);
    EXPECT_FLOAT_EQ(catalogue->toppings()[0].bounciness, 0.1f);
    ASSERT_EQ(catalogue->backgrounds().size(), 1u);
    EXPECT_EQ(catalogue->backgrounds()[0].id, 1);
}

TEST(CatalogueTest, BadLinesNameFileLineAndExpectation) {
    struct Case {
        const char* text;
        const char* error;
    };
    // A complete catalogue, parsed at the end of the test. It shows that the lines the faulty
    // texts are built from are accepted when nothing in them is wrong.
    const std::string good =
        "tea 0 \"A\" #000000\ntopping 0 \"B\" #000000 round 0.3\nbackground 1 \"C\" #000000\n";
    const Case cases[] = {
        {"tea 0 \"A\" #00000\n", "c.txt:1: expected a colour like #C8A27C, got '#00000'"},
        {"tea 1 \"A\" #000000\n", "c.txt:1: expected tea 0 next (teas run from 0 in order)"},
        {"tea 0 \"A #000000\n", "c.txt:1: expected a closing \" after the name"},
        {"cake 0 \"A\" #000000\n", "c.txt:1: expected tea, topping or background, got 'cake'"},
        {"tea x \"A\" #000000\n", "c.txt:1: expected a whole number id, got 'x'"},
        {"tea 0 \"A\"\n", "c.txt:1: expected tea <id> \"<name>\" <#RRGGBB>"},
        {"tea 0 \"A\" #000000\ntopping 0 \"B\" #000000 star 0.3\n",
         "c.txt:2: expected the shape round or cube, got 'star'"},
        {"tea 0 \"A\" #000000\ntopping 0 \"B\" #000000 round -1\n",
         "c.txt:2: expected a size between 0 and 5, got '-1'"},
        {"tea 0 \"A\" #000000\ntopping 0 \"B\" #000000 round 0.3\nbackground 0 \"C\" #000000\n",
         "c.txt:3: expected background 1 next (backgrounds run from 1 in order)"},
        // What the whole file lacks is reported at its end.
        {"tea 0 \"A\" #000000\n", "c.txt:2: expected at least one topping"},
        {"tea 0 \"A\" #000000", "c.txt:1: expected at least one topping"},
        {"", "c.txt:1: expected at least one tea"},
        {"tea 0 \"A\" #000000\ntopping 0 \"B\" #000000 round nan\n",
         "c.txt:2: expected a size between 0 and 5, got 'nan'"},
        {"tea 0 \"A\" #000000\ntopping 0 \"B\" #000000 round 0.3 1\n",
         "c.txt:2: expected topping <id> \"<name>\" <#RRGGBB> <round|cube> <size> [<density> <friction> "
         "<bounciness>]"},
        {"tea 0 \"A\" #000000\ntopping 0 \"B\" #000000 round 0.3 0 0.4 0.1\n",
         "c.txt:2: expected a density between 0.01 and 100, got '0'"},
        {"tea 0 \"A\" #000000\ntopping 0 \"B\" #000000 round 0.3 1 -1 0.1\n",
         "c.txt:2: expected a friction between 0 and 10, got '-1'"},
        {"tea 0 \"A\" #000000\ntopping 0 \"B\" #000000 round 0.3 1 0.4 1.5\n",
         "c.txt:2: expected a bounciness between 0 and 1, got '1.5'"},
        {"tea 0 \"A\" #000000\ntopping 0 \"B\" #000000 round 0.3 1 0.4 nan\n",
         "c.txt:2: expected a bounciness between 0 and 1, got 'nan'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Catalogue::Parse(c.text, "c.txt", error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    std::string error;
    EXPECT_TRUE(Catalogue::Parse(good, "c.txt", error)) << error;
}

TEST(CatalogueTest, ShippedCatalogueCoversTheDefaults) {
    std::string error;
    auto catalogue = Catalogue::Load(std::string(BUBBLETEA_RESOURCE_DIR) + "/catalogue.txt", error);
    ASSERT_TRUE(catalogue) << error;
    // The player's defaults name the first tea 7, free toppings up to 13 and backgrounds up to 9.
    EXPECT_GE(catalogue->teas().size(), 8u);
    // Toppings count from 0, so an id of 13 needs 14 entries, just as tea 7 needs 8. Backgrounds
    // count from 1, so 9 entries reach id 9.
    EXPECT_GE(catalogue->toppings().size(), 14u);
    EXPECT_GE(catalogue->backgrounds().size(), 9u);
}

TEST(CatalogueTest, MissingFileIsAnError) {
    std::string error;
    EXPECT_FALSE(Catalogue::Load("/nonexistent/catalogue.txt", error));
    // A file that cannot be read has no line to point at, so the message carries the path alone.
    EXPECT_EQ(error, "/nonexistent/catalogue.txt: cannot be read");
}

}  // namespace
