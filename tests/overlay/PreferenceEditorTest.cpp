#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/overlay/OverlayReadout.h"
#include "app/overlay/PreferenceEditor.h"
#include "backends/headless/MemoryPreferenceStore.h"

namespace {

using Value = overlay::OverlayReadout::PreferenceValue;

struct EditCase {
    const char* name;
    Value current;
    std::string text;
    std::optional<Value> stored;  // none: refused, the store keeps `current`
};

class PreferenceEditorTest : public ::testing::TestWithParam<EditCase> {};

// What the developer types is written with the type the value has, and text that is no value
// of that type leaves the store alone; what the overlay shows of a value writes it back unchanged.
TEST_P(PreferenceEditorTest, WritesTheTypeTheValueHas) {
    const EditCase& c = GetParam();
    headless::MemoryPreferenceStore store;
    store.Restore({{"KEY", c.current}});
    std::string error;
    const bool written = overlay::PreferenceEditor::Write(store, "KEY", c.current, c.text, error);
    EXPECT_EQ(written, c.stored.has_value());
    EXPECT_EQ(error.empty(), written);
    EXPECT_EQ(store.values().at("KEY"), c.stored.value_or(c.current));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PreferenceEditorTest,
    ::testing::Values(EditCase{"Int", Value(15), "30", Value(30)},
                      EditCase{"NegativeInt", Value(1), "-7", Value(-7)},
                      EditCase{"IntFromFraction", Value(15), "2.5", std::nullopt},
                      EditCase{"IntOutOfRange", Value(15), "99999999999", std::nullopt},
                      EditCase{"IntFromNothing", Value(15), "", std::nullopt},
                      EditCase{"IntWithBlank", Value(15), " 3", std::nullopt},
                      EditCase{"Float", Value(1.0f), "0.25", Value(0.25f)},
                      EditCase{"FloatFromWord", Value(1.0f), "loud", std::nullopt},
                      EditCase{"FloatInfinite", Value(1.0f), "inf", std::nullopt},
                      EditCase{"FloatAsShown", Value(0.1f), overlay::OverlayReadout::Text(Value(0.1f)),
                               Value(0.1f)},
                      EditCase{"Text", Value(std::string(",0,1,")), ",0,1,2,", Value(std::string(",0,1,2,"))},
                      EditCase{"EmptyText", Value(std::string("x")), "", Value(std::string())}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
