/*
 * Parses small art manifests from text and checks both outcomes: the pictures and sounds read from
 * a good one, and the exact message for a bad one. Parse takes the file name as an argument and
 * uses it in its messages, so no file is needed. A failed parse gives an empty result and fills
 * the error string.
 */
#include "scene/ArtManifest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ArtManifestTest, ReadsPicturesWithSizesColoursAndImagesAndSoundsWithLengths) {
    std::string error;
    auto art = ArtManifest::Parse(R"(# comment
sprite "UI/Button/Play" 5 1.8 #F48FB1
sprite "UI/Shake/Backdrop" 11.25 20 #00000080 "ui/shake-backdrop.png"

sound "Audio/Click" 0.1
)",
                                  "art.txt", error);
    ASSERT_TRUE(art) << error;
    // The comment and the blank line add no entry, and sprites and sounds go to separate lists,
    // each in file order.
    ASSERT_EQ(art->pictures().size(), 2u);
    EXPECT_EQ(art->pictures()[0].path, "UI/Button/Play");
    EXPECT_EQ(art->pictures()[0].size, (platform::Vector2{5.0f, 1.8f}));
    // Colours are held as RRGGBBAA. Six digits get FF appended, so #F48FB1 becomes 0xF48FB1FF,
    // while the eight digits of #00000080 are taken as they stand.
    EXPECT_EQ(art->pictures()[0].colour, 0xF48FB1FFu) << "opaque without an alpha";
    EXPECT_EQ(art->pictures()[0].image, "");
    EXPECT_EQ(art->pictures()[1].colour, 0x00000080u);
    EXPECT_EQ(art->pictures()[1].image, "ui/shake-backdrop.png");
    ASSERT_EQ(art->sounds().size(), 1u);
    EXPECT_EQ(art->sounds()[0].path, "Audio/Click");
    EXPECT_FLOAT_EQ(art->sounds()[0].seconds, 0.1f);
}

TEST(ArtManifestTest, BadLinesNameFileLineAndExpectation) {
    // A sprite line gives this same text whichever of its fields is wrong, so the message lists
    // the whole syntax and the limits. An unclosed quote is reported separately.
    constexpr const char* kSprite =
        "expected sprite \"<path>\" <width> <height> <#RRGGBB[AA]> [\"<image>\"], sizes above 0 and at most "
        "1000";
    constexpr const char* kSound = "expected sound \"<path>\" <seconds>, above 0 and at most an hour (3600)";
    struct Case {
        std::string text;
        std::string error;
    };
    for (const Case& c : {
             Case{"sprite \"UI/A\" 0 1 #FFFFFF",
                  std::string("a.txt:1: ") + kSprite + ", got 'sprite \"UI/A\" 0 1 #FFFFFF'"},
             Case{"sprite \"UI/A\" 1 1 #FFF",
                  std::string("a.txt:1: ") + kSprite + ", got 'sprite \"UI/A\" 1 1 #FFF'"},
             Case{"sprite \"UI/A\" 1 x #FFFFFF",
                  std::string("a.txt:1: ") + kSprite + ", got 'sprite \"UI/A\" 1 x #FFFFFF'"},
             Case{"\nsprite \"UI/A 1 1 #FFFFFF",
                  "a.txt:2: expected a closing \" after the path, got 'sprite \"UI/A 1 1 #FFFFFF'"},
             Case{"sound \"Audio/A\" -1", std::string("a.txt:1: ") + kSound + ", got 'sound \"Audio/A\" -1'"},
             // Sizes and lengths the scene would carry as NaN or infinity, or far past the screen.
             Case{"sprite \"UI/A\" nan 1 #FFFFFF",
                  std::string("a.txt:1: ") + kSprite + ", got 'sprite \"UI/A\" nan 1 #FFFFFF'"},
             Case{"sprite \"UI/A\" 1 inf #FFFFFF",
                  std::string("a.txt:1: ") + kSprite + ", got 'sprite \"UI/A\" 1 inf #FFFFFF'"},
             Case{"sprite \"UI/A\" 1e30 1 #FFFFFF",
                  std::string("a.txt:1: ") + kSprite + ", got 'sprite \"UI/A\" 1e30 1 #FFFFFF'"},
             Case{"sound \"Audio/A\" nan",
                  std::string("a.txt:1: ") + kSound + ", got 'sound \"Audio/A\" nan'"},
             Case{"sound \"Audio/A\" infinity",
                  std::string("a.txt:1: ") + kSound + ", got 'sound \"Audio/A\" infinity'"},
             Case{"sound \"Audio/A\" 3601",
                  std::string("a.txt:1: ") + kSound + ", got 'sound \"Audio/A\" 3601'"},
             // A damaged line is shown cut short, its control bytes spelt out.
             Case{"sound \"Audio/A\" 1\x01" + std::string(100, 'x'), std::string("a.txt:1: ") + kSound +
                                                                         ", got 'sound \"Audio/A\" 1\\x01" +
                                                                         std::string(42, 'x') + "...'"},
             Case{"music \"Audio/A\" 1", "a.txt:1: expected sprite or sound, got 'music \"Audio/A\" 1'"},
         }) {
        std::string error;
        EXPECT_FALSE(ArtManifest::Parse(c.text, "a.txt", error)) << c.text;
        // The whole message is compared, so rewording it in the parser means changing this table
        // too.
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
