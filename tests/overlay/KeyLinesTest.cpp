#include "app/overlay/KeyLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every character ten units wide.
float Width(std::string_view text) {
    // This counts bytes, so a two-byte UTF-8 letter measures 20 and "CR\xC3\x88" exactly fills a
    // column of 40.
    return 10.0f * static_cast<float>(text.size());
}

struct Case {
    const char* name;
    const char* key;
    // In the units `Width` returns: 80 holds eight bytes.
    float width;
    std::vector<std::string> lines;
};

class KeyLinesTest : public ::testing::TestWithParam<Case> {};

// The key is all there, line after line, each line no wider than the column unless a single
// character is.
TEST_P(KeyLinesTest, ShowsTheWholeKeyInLinesOfTheColumnsWidth) {
    const Case& c = GetParam();
    const std::vector<std::string> lines = overlay::KeyLines::Break(c.key, c.width, Width);
    EXPECT_EQ(lines, c.lines);
    std::string whole;
    for (const std::string& line : lines) {
        whole += line;
        // A lone character may overrun: at width 5, "A" measures 10 and still gets its line.
        if (line.size() > 1) {
            EXPECT_LE(Width(line), c.width) << line;
        }
    }
    // Joining adds no separator, so an underscore must stay at the end of its line.
    EXPECT_EQ(whole, c.key);
}

// At 200, "TIME_SHOWINTERTITIAL_" would need 210, so "TIME_" stands alone, while
// "SHOWINTERTITIAL_NOT_" fits at exactly 200.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyLinesTest,
    ::testing::Values(Case{"FitsWhole", "MUSIC", 100.0f, {"MUSIC"}},
                      Case{"BreaksAfterItsUnderscores",
                           "TIME_SHOWINTERTITIAL_NOT_SHOWINTERTITIAL",
                           200.0f,
                           {"TIME_", "SHOWINTERTITIAL_NOT_", "SHOWINTERTITIAL"}},
                      Case{"CutsARunTooLongForALine",
                           "TIME_SHOWINTERTITIAL_NOT_SHOWINTERTITIAL",
                           80.0f,
                           {"TIME_", "SHOWINTE", "RTITIAL_", "NOT_", "SHOWINTE", "RTITIAL"}},
                      Case{"KeepsWhatFitsAfterACutOnItsLine", "ABCDEFGHIJ_K", 80.0f, {"ABCDEFGH", "IJ_K"}},
                      Case{"NeverLeavesALineEmpty", "AB_C", 5.0f, {"A", "B", "_", "C"}},
                      Case{"KeepsACharacterOfManyBytesWhole",
                           "CR\xC3\x88ME_BR\xC3\x9BL\xC3\x89"
                           "E",
                           40.0f,
                           {"CR\xC3\x88", "ME_", "BR\xC3\x9B",
                            "L\xC3\x89"
                            "E"}},
                      Case{"AnEmptyKeyIsOneEmptyLine", "", 100.0f, {""}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
