/*
 * Checks that the sprites registered from the catalogue lead to real pictures of the right shape.
 * The expected pairs of load path and image are built from the catalogue itself, so a new entry is
 * covered without touching the tests. Each sprite is then loaded and its image name compared, and
 * the SVG file is opened to compare its proportions with the sprite's size. A second test does the
 * same for toppings placed in the scene.
 */
#include "scene/GameResources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Resources.h"
#include "platform/host/SpriteRenderer.h"
#include "tests/support/SceneGame.h"

namespace {

struct Expected {
    std::string path;   // where the game loads the sprite
    std::string image;  // the picture it must name in the resource tree
};

// Every sprite the catalogue gives the game, with the picture its number and kind lead to.
std::vector<Expected> CatalogueSprites(const Catalogue& catalogue) {
    std::vector<Expected> out;
    // A tea has two different pictures, the card for its button and the cup texture, so tea 0
    // expects 0-card.svg and 0-cup.svg.
    for (const Catalogue::Tea& tea : catalogue.teas()) {
        const std::string n = std::to_string(tea.index);
        out.push_back({"Drink/Drink " + n + "/UI", "art/drink/" + n + "-card.svg"});
        out.push_back({"Drink/Drink " + n + "/texture", "art/drink/" + n + "-cup.svg"});
    }
    for (const Catalogue::Topping& topping : catalogue.toppings()) {
        const std::string n = std::to_string(topping.id);
        // Both topping paths lead to one file, so the button and the image cannot drift apart.
        for (const char* kind : {"/UI", "/image"})
            out.push_back({"Topping/Topping " + n + kind, "art/topping/" + n + ".svg"});
    }
    for (const Catalogue::Background& bg : catalogue.backgrounds()) {
        const std::string n = std::to_string(bg.id);
        out.push_back({"BG/BG" + n, "art/bg/" + n + ".svg"});
    }
    return out;
}

// The width over the height of the picture's viewBox, or 0 when the file has none: the renderer
// stretches a picture to its sprite's size, so a drawing of another shape comes out distorted.
double ViewBoxAspect(const std::string& file) {
    // A file that cannot be opened reads as empty text, finds no viewBox and also gives 0, so the
    // caller has one value to test for both.
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string svg = text.str();
    const auto at = svg.find("viewBox=\"");
    if (at == std::string::npos) return 0.0;
    // The 9 skips the searched text itself, and reading stops after four numbers, before the
    // closing quote. A viewBox of 0 0 300 400 gives 0.75. A height of 0 is refused before the
    // division.
    std::istringstream box(svg.substr(at + 9));
    double x = 0, y = 0, w = 0, h = 0;
    if (!(box >> x >> y >> w >> h) || h <= 0.0) return 0.0;
    return w / h;
}

// Compares the name first and then the shape. The ASSERT leaves this helper alone, not the calling
// test, so a missing file does not keep the remaining sprites from being checked.
void ExpectPicture(const platform::Sprite& sprite, const std::string& image, const std::string& where) {
    EXPECT_EQ(sprite.image, image) << where;
    const std::string file = std::string(BUBBLETEA_RESOURCE_DIR) + "/" + sprite.image;
    const double aspect = ViewBoxAspect(file);
    ASSERT_GT(aspect, 0.0) << where << ": " << file << " is missing or has no viewBox";
    EXPECT_NEAR(aspect, sprite.size.x / sprite.size.y, 0.01) << where << ": " << file;
}

TEST(GameResourcesTest, EveryCatalogueSpriteNamesItsPictureInTheResourceTree) {
    SceneGame game;
    game.RegisterResources();
    const platform::Resources& resources = game.platform.resources;
    for (const Expected& e : CatalogueSprites(game.content.catalogue)) {
        platform::SpriteRef sprite = resources.LoadSprite(e.path);
        ASSERT_TRUE(sprite) << e.path;
        ExpectPicture(*sprite, e.image, e.path);
    }
}

TEST(GameResourcesTest, AToppingInTheCupShowsTheSamePictureAsItsButton) {
    SceneGame game;
    game.RegisterResources();
    const platform::Resources& resources = game.platform.resources;
    // The objects are made while the scene loads, because a scene is needed to instantiate a
    // template. An ASSERT in here ends the callback, so the remaining toppings are skipped.
    game.Load([&](platform::Scene& scene) {
        for (const Catalogue::Topping& topping : game.content.catalogue.toppings()) {
            const std::string path = "Topping/Topping " + std::to_string(topping.id);
            platform::TemplateRef recipe = resources.LoadTemplate(path + "/GameObject");
            ASSERT_TRUE(recipe) << path;
            platform::SceneObject& object = scene.Instantiate(*recipe, {}, platform::Quaternion::identity());
            const auto* picture = object.GetComponent<platform::SpriteRenderer>();
            ASSERT_TRUE(picture && picture->sprite) << path;
            // The expected image is taken from the button's sprite and not spelt out, so the test
            // holds the two together whatever the file is called.
            ExpectPicture(*picture->sprite, resources.LoadSprite(path + "/UI")->image, path + "/GameObject");
        }
    });
}

}  // namespace
