#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "backends/web/StoredValue.h"

namespace {

using web::StoredValue;

// Every value comes back with its type and, for floats, bit for bit: a volume of 0.1 that read
// back as 0.100000001 would be a different setting.
TEST(StoredValueTest, EveryValueReadsBackAsWritten) {
    const StoredValue::Value values[] = {
        0,
        -7,
        std::numeric_limits<int>::max(),
        std::numeric_limits<int>::min(),
        0.0f,
        1.0f,
        0.1f,
        -2.5e-8f,
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::denorm_min(),
        std::string(),
        std::string(",0,1,3,4,5,7,8,9,13,2,"),
        std::string("i:5"),
        std::string("a line\nand \xE2\x9C\x93"),
    };
    for (const StoredValue::Value& value : values) {
        const std::string text = StoredValue::Encode(value);
        const auto back = StoredValue::Decode(text);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(back->index(), value.index()) << text;
        EXPECT_EQ(*back, value) << text;
    }
}

// What the game did not write reads as absent, never as a value of the wrong type or a number
// made of part of the text.
TEST(StoredValueTest, ForeignOrDamagedTextsReadAsAbsent) {
    for (const char* text : {"", "i", "i:", "i:12x", "i:99999999999", "i:1.5", "f:", "f:abc", "f:1e99",
                             "f:nan", "f:inf", "x:1", "7", "s", "is:1"}) {
        EXPECT_FALSE(StoredValue::Decode(text).has_value()) << '"' << text << '"';
    }
}

}  // namespace
