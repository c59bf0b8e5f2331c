/*
 * Checks how typed text becomes a number, using tables of cases that pair a text and a range with
 * the expected result. The first tests call PlainNumber directly: Decimal and Whole give an empty
 * optional on refusal, and LooksLikeOne only tells a number-like word from other words. The last
 * test goes through NumberOption, which takes an option's name as well and reports a refusal in a
 * string the caller passes in. The cases share no state, so a row can be added or moved freely.
 */
#include "app/numbers/PlainNumber.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "app/numbers/NumberOption.h"

namespace {

constexpr std::int64_t kMostWhole = std::numeric_limits<std::int64_t>::max();
// As an upper limit this leaves room for 1e308, so that case can only be refused for its notation,
// not for its size.
constexpr double kMostDouble = std::numeric_limits<double>::max();

// What a person might type for a number, and what each reads as: the value, or nothing.
TEST(PlainNumberTest, ReadsOnlyPlainDecimalsWithinTheirRange) {
    struct Case {
        std::string text;
        // Both ends belong to the range: with a most of 86400, "86400" is read and "86400.001" is
        // refused.
        double least, most;
        std::optional<double> value;
    };
    // Exactly kLongest characters: two for "0.", kLongest - 3 zeros and the final 1. The expected
    // 1e-62 needs 61 zeros, so it holds only while kLongest is 64. The case with one more "0" has
    // the same value and is refused for its length alone.
    const std::string longest = "0." + std::string(PlainNumber::kLongest - 3, '0') + "1";
    const Case cases[] = {
        {"0", 0, 10, 0.0},
        {"60", 0, 1000, 60.0},
        {"0.5", 0, 1, 0.5},
        {"007", 0, 10, 7.0},
        {"-1", -5, 5, -1.0},
        {"-0.25", -1, 1, -0.25},
        {"-0", -1, 1, 0.0},
        {"86400", 0, 86400, 86400.0},
        {"86400.001", 0, 86400, std::nullopt},
        {"0.0009", 0.001, 1, std::nullopt},
        {longest, 0, 1, 1e-62},
        // Past the range, or signed where the value cannot be negative.
        {"-5", 0, 41, std::nullopt},
        {"-0", 0, 1, std::nullopt},
        {"-0.0", 0, 1, std::nullopt},
        // Not written as the rule writes numbers, whatever the C library would make of them.
        {"1e3", 0, 1e6, std::nullopt},
        {"1E3", 0, 1e6, std::nullopt},
        {"1e308", 0, kMostDouble, std::nullopt},
        {".5", 0, 1, std::nullopt},
        {"-.5", -1, 1, std::nullopt},
        {"5.", 0, 10, std::nullopt},
        {"+5", 0, 10, std::nullopt},
        {"--1", -5, 5, std::nullopt},
        {"-", -5, 5, std::nullopt},
        {"", 0, 10, std::nullopt},
        {" 5", 0, 10, std::nullopt},
        {"5 ", 0, 10, std::nullopt},
        {"1.2.3", 0, 10, std::nullopt},
        {"1,5", 0, 10, std::nullopt},
        {"0x10", 0, 100, std::nullopt},
        {"inf", 0, kMostDouble, std::nullopt},
        {"-inf", -kMostDouble, kMostDouble, std::nullopt},
        {"infinity", 0, kMostDouble, std::nullopt},
        {"nan", 0, kMostDouble, std::nullopt},
        {longest + "0", 0, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "' in [" + std::to_string(c.least) + ", " + std::to_string(c.most) + "]");
        const std::optional<double> read = PlainNumber::Decimal(c.text, c.least, c.most);
        // ASSERT rather than EXPECT, because the next check dereferences c.value; a mismatch here
        // ends the whole test, leaving later cases unrun.
        ASSERT_EQ(read.has_value(), c.value.has_value()) << (read ? *read : 0.0);
        if (read) {
            // Compares exactly, without a tolerance. Since -0.0 == 0.0, the "-0" case does not
            // tell which zero came back.
            EXPECT_EQ(*read, *c.value);
        }
    }
}

TEST(PlainNumberTest, ReadsWholeNumbersWithoutAPointOrOverflow) {
    struct Case {
        std::string text;
        std::int64_t least, most;
        std::optional<std::int64_t> value;
    };
    // The two overflow cases differ. Wrapped to 64 bits, 99999999999999999999 would become
    // 7766279631452241919, which lies inside the range, so a range check after wrapping would miss
    // it; 9223372036854775808 is just one past the largest value.
    const Case cases[] = {
        {"41", 0, 41, 41},
        {"0", 0, 41, 0},
        {"-3", -5, 5, -3},
        {"-0", -5, 5, 0},
        {"9223372036854775807", 0, kMostWhole, kMostWhole},
        {"42", 0, 41, std::nullopt},
        {"-5", 0, 41, std::nullopt},
        {"-0", 0, 41, std::nullopt},
        {"99999999999999999999", 0, kMostWhole, std::nullopt},
        {"9223372036854775808", 0, kMostWhole, std::nullopt},
        {"1.0", 0, 10, std::nullopt},
        {"1e3", 0, 100000, std::nullopt},
        {"+1", 0, 10, std::nullopt},
        {"0x1", 0, 10, std::nullopt},
        {"12abc", 0, 100, std::nullopt},
        {"", 0, 10, std::nullopt},
        {"-", -5, 5, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "' in [" + std::to_string(c.least) + ", " + std::to_string(c.most) + "]");
        // Comparing the optionals directly covers refusals too: two empty ones are equal, and an
        // empty one never equals a number.
        EXPECT_EQ(PlainNumber::Whole(c.text, c.least, c.most), c.value);
    }
}

// A word that starts as a number does was meant as one: a reader refuses it as a mistyped number
// rather than taking it for a name.
TEST(PlainNumberTest, TellsAMistypedNumberFromAWord) {
    // Looking like a number is wider than being readable as one: "+5", ".5", "1e3" and "0x10"
    // count here, though Decimal refuses them above.
    for (const char* number : {"5", "-5", "+5", ".5", "-.5", "1e3", "1000001", "4e38", "0x10"})
        EXPECT_TRUE(PlainNumber::LooksLikeOne(number)) << number;
    for (const char* word : {"Water", "ButtonPlay", "empty", "inf", "nan", "-", "+", ".", "", "#2", "-x"})
        EXPECT_FALSE(PlainNumber::LooksLikeOne(word)) << word;
}

TEST(NumberOptionTest, ABadValueIsNamedInOneLineWithTheOptionsRange) {
    struct Case {
        const char* option;
        const char* text;
        bool whole;
        // Whole-number cases keep their limits as doubles too and are cast back for the call, so
        // use limits a double holds exactly.
        double least, most;
        const char* error;
    };
    // In the last case the line feed and the carriage return each come out as "?", which keeps the
    // message on one line.
    const Case cases[] = {
        {"--most-toppings", "-5", true, 0, 41, "--most-toppings takes a whole number from 0 to 41, got '-5'"},
        {"--most-toppings", "99999999999999999999", true, 0, 41,
         "--most-toppings takes a whole number from 0 to 41, got '99999999999999999999'"},
        {"--after", "inf", false, 0, 86400, "--after takes a number from 0 to 86400, got 'inf'"},
        {"--after", "1e308", false, 0, 86400, "--after takes a number from 0 to 86400, got '1e308'"},
        {"--seconds", "0", false, 0.001, 86400, "--seconds takes a number from 0.001 to 86400, got '0'"},
        {"--seconds", "1\n2\r", false, 0.001, 86400,
         "--seconds takes a number from 0.001 to 86400, got '1?2?'"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by an earlier one cannot make this one pass.
        std::string error;
        // The two readers return different optional types, so each branch is reduced to
        // has_value() to give the conditional one type.
        const bool read = c.whole
                              ? NumberOption::Whole(c.option, c.text, static_cast<std::int64_t>(c.least),
                                                    static_cast<std::int64_t>(c.most), error)
                                    .has_value()
                              : NumberOption::Decimal(c.option, c.text, c.least, c.most, error).has_value();
        EXPECT_FALSE(read) << c.text;
        EXPECT_EQ(error, c.error);
    }
    // Shared by both successful reads: it must still be empty after them, as a value that is
    // accepted writes no message.
    std::string untouched;
    EXPECT_EQ(NumberOption::Decimal("--after", "2.5", 0, 86400, untouched), 2.5);
    EXPECT_EQ(NumberOption::Whole("--most-toppings", "3", 0, 41, untouched), 3);
    EXPECT_TRUE(untouched.empty()) << untouched;
}

}  // namespace
