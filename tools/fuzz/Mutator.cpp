/*
 * Damages a text by one random edit after another. Mutate works on its own copy and runs
 * MutateOnce one to four times, so later edits meet text that is already damaged and may be empty.
 * MutateOnce draws a kind of edit; most kinds go to a helper that finds lines, numbers or words as
 * spans, picks one and replaces, erases or inserts there. Below must not be given 0, so each draw
 * either uses a count of at least one or follows a test for emptiness.
 */
#include "tools/fuzz/Mutator.h"

#include <array>
#include <string_view>
#include <utility>

namespace {

// Numbers at and past every limit a reader's number forms have: int and int64 overflow, the
// double range, subnormals, the non-finite spellings from_chars takes, signs and odd forms.
constexpr std::array<std::string_view, 38> kNastyNumbers = {
    "0",
    "-0",
    "-1",
    "1",
    "-0.5",
    "0.0000001",
    "nan",
    "NaN",
    "-nan",
    "inf",
    "-inf",
    "infinity",
    "INF",
    "1e308",
    "-1e308",
    "1e309",
    "1e-320",
    "3.5e38",
    "1e38",
    "2147483647",
    "2147483648",
    "-2147483648",
    "-2147483649",
    "4294967296",
    "9223372036854775807",
    "9223372036854775808",
    "-9223372036854775809",
    "18446744073709551616",
    "99999999999999999999999999999999",
    "0x10",
    "+1",
    "1.",
    ".5",
    "1e",
    "00000000000000000000000000000001",
    "5184001",
    "86400.0001",
    "",
};

// Where each line of `text` starts; the last entry is the text's end.
std::vector<std::size_t> LineStarts(const std::string& text) {
    // A newline at the very end opens no further line: "a\nb\n" gives 0, 2, 4, which is two lines.
    // Empty text gives 0, 0, one empty line, so PickLine has a line to draw even then.
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' && i + 1 < text.size()) starts.push_back(i + 1);
    starts.push_back(text.size());
    return starts;
}

// Offsets into one state of a text; an edit that changes the length before start makes them stale.
struct Span {
    std::size_t start;
    std::size_t size;
};

Span PickLine(const std::string& text, FuzzRandom& random) {
    const std::vector<std::size_t> starts = LineStarts(text);
    const std::size_t line = random.Below(starts.size() - 1);
    return {starts[line], starts[line + 1] - starts[line]};
}

bool InNumber(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
}

// '=' counts as blank so that key=value splits into two words and its value can be found as a
// number.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '=';
}

// The numbers of `text`: runs of number characters that start with a digit, a sign or a point.
std::vector<Span> Numbers(const std::string& text) {
    std::vector<Span> numbers;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool starts = (text[i] >= '0' && text[i] <= '9') ||
                            ((text[i] == '-' || text[i] == '.') && i + 1 < text.size() &&
                             text[i + 1] >= '0' && text[i + 1] <= '9');
        // A digit inside a word starts no number: "tea12" has none, while "size=1.5e3" gives the
        // span 5, 5.
        if (!starts || (i > 0 && !IsBlank(text[i - 1]) && text[i - 1] != ':')) continue;
        std::size_t end = i;
        while (end < text.size() && InNumber(text[end])) ++end;
        numbers.push_back({i, end - i});
        // The character at end cannot start a number, so the loop's own step may skip it.
        i = end;
    }
    return numbers;
}

// The blank-separated words of `text`.
std::vector<Span> Fields(const std::string& text) {
    std::vector<Span> fields;
    for (std::size_t i = 0; i < text.size();) {
        while (i < text.size() && IsBlank(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !IsBlank(text[i])) ++i;
        if (i > start) fields.push_back({start, i - start});
    }
    return fields;
}

std::string Garbage(std::size_t size, FuzzRandom& random) {
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random.Below(256));
    return bytes;
}

// The text's end counts as a place too, so empty text yields 0.
std::size_t Position(const std::string& text, FuzzRandom& random) {
    return random.Below(text.size() + 1);
}

void ReplaceNumber(std::string& text, FuzzRandom& random) {
    // The empty entry of the list deletes the number it replaces.
    const std::string_view nasty = kNastyNumbers[random.Below(kNastyNumbers.size())];
    const std::vector<Span> numbers = Numbers(text);
    if (numbers.empty()) {
        // Blanks on both sides keep the number from joining its neighbours.
        text.insert(Position(text, random), std::string(" ") + std::string(nasty) + " ");
        return;
    }
    const Span number = numbers[random.Below(numbers.size())];
    text.replace(number.start, number.size, nasty);
}

void EditField(std::string& text, FuzzRandom& random, bool drop) {
    const std::vector<Span> fields = Fields(text);
    if (fields.empty()) return;
    const Span field = fields[random.Below(fields.size())];
    if (drop)
        text.erase(field.start, field.size);
    else
        text.insert(field.start, text.substr(field.start, field.size) + " ");
}

void EditLine(std::string& text, FuzzRandom& random, int how) {
    const Span line = PickLine(text, random);
    const std::string copy = text.substr(line.start, line.size);
    switch (how) {
        case 0:  // cut out
            text.erase(line.start, line.size);
            break;
        case 1: {  // cut short, sometimes with its line end, which joins it to the next
            // For "abc\n" keep runs from 0, nothing left, to 4, the line untouched; 3 drops just
            // the line end.
            const std::size_t keep = random.Below(line.size + 1);
            text.erase(line.start + keep, line.size - keep);
            break;
        }
        case 2:  // doubled
            text.insert(line.start, copy);
            break;
        default: {  // swapped with another
            const Span other = PickLine(text, random);
            if (other.start == line.start) return;
            const std::string second = text.substr(other.start, other.size);
            const Span first = line.start < other.start ? line : other;
            const Span last = line.start < other.start ? other : line;
            const std::string firstText = line.start < other.start ? copy : second;
            const std::string lastText = line.start < other.start ? second : copy;
            // The later line is replaced first, which leaves the earlier offset valid when the
            // lengths differ: "a\nbbb\n" becomes "a\na\n", then "bbb\na\n".
            text.replace(last.start, last.size, firstText);
            text.replace(first.start, first.size, lastText);
        }
    }
}

// A run of up to a megabyte of one character: names, numbers, blanks or quotes without end.
void LongRun(std::string& text, FuzzRandom& random) {
    constexpr std::string_view kFills = "a9\" #\t=|.-\r";
    // Sizes are powers of two from 2^4 = 16 to 2^20 = 1048576, so short runs come up about as
    // often as long ones.
    const std::size_t size = std::size_t{1} << (4 + random.Below(17));
    text.insert(Position(text, random), std::string(size, kFills[random.Below(kFills.size())]));
}

void LineEnds(std::string& text, FuzzRandom& random) {
    std::string changed;
    const bool lone = random.OneIn(2);  // "\r" alone instead of "\r\n"
    for (char c : text) {
        // With lone unset every newline becomes "\r\n"; otherwise each has an even chance of
        // becoming "\r", which can leave mixed line ends.
        if (c == '\n' && !lone) changed += '\r';
        changed += c == '\n' && lone && random.OneIn(2) ? '\r' : c;
    }
    text = std::move(changed);
}

void Splice(std::string& text, const std::vector<std::string>& splices, FuzzRandom& random) {
    if (splices.empty()) return;
    const Span line = PickLine(text, random);
    // The added newline keeps the line that was there on its own.
    text.insert(line.start, splices[random.Below(splices.size())] + "\n");
}

}  // namespace

std::string Mutator::Mutate(std::string text, FuzzRandom& random) const {
    const std::size_t count = 1 + random.Below(4);
    for (std::size_t i = 0; i < count; ++i) MutateOnce(text, random);
    return text;
}

void Mutator::MutateOnce(std::string& text, FuzzRandom& random) const {
    // Must equal the number of cases below, default included. Edits that own several cases come up
    // more often: line edits 4 times in 17, numbers 3 in 17.
    constexpr std::size_t kKinds = 17;
    switch (random.Below(kKinds)) {
        case 0:
            if (!text.empty()) text[random.Below(text.size())] ^= static_cast<char>(1u << random.Below(8));
            break;
        case 1:
            text.insert(Position(text, random), Garbage(1 + random.Below(8), random));
            break;
        case 2:
            if (!text.empty()) {
                const std::size_t at = random.Below(text.size());
                // erase cuts short a count that runs past the end.
                text.erase(at, 1 + random.Below(16));
            }
            break;
        case 3:
        case 4:
        case 5:
        case 6:
            EditLine(text, random, static_cast<int>(random.Below(4)));
            break;
        case 7:
        case 8:
        case 9:
            ReplaceNumber(text, random);
            break;
        case 10:
            EditField(text, random, true);
            break;
        case 11:
            EditField(text, random, false);
            break;
        case 12:
            LongRun(text, random);
            break;
        case 13:
            if (random.OneIn(8))
                text = Garbage(random.Below(4096), random);
            else
                text.insert(Position(text, random), Garbage(1 + random.Below(256), random));
            break;
        case 14:
            LineEnds(text, random);
            break;
        case 15:
            // One time in sixteen nothing is left; otherwise all trailing line ends go, not just
            // the last.
            if (random.OneIn(16))
                text.clear();
            else
                while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
            break;
        default:
            Splice(text, splices_, random);
    }
}
