/*
 * Turns the list of pending reminders into a text file of tab-separated lines and back. Save
 * writes a header and one line per reminder, with the texts escaped so that tabs and line breaks
 * in them cannot split a line, and hands the whole text to FileReplacement. Load skips blank and #
 * lines and runs the rest through ParseLine, which splits first and unescapes afterwards. One
 * malformed line fails the whole load, so a caller gets a full schedule or an error, not part of
 * one.
 */
#include "backends/desktop/ReminderFile.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include "backends/desktop/FileReplacement.h"
#include "engine/WholeFile.h"

namespace desktop {

namespace {

constexpr const char* kHeader =
    "# Bubble Tea's scheduled reminders, one a line, fields apart by tabs: delivery (local time),\n"
    "# group, small icon, large icon, badge number or -, reschedule (0 or 1), title, body.\n";
constexpr std::size_t kFields = 8;

// The backslash is escaped as well, so a text that already holds a backslash and a t comes back as
// those two characters, not as a tab.
std::string Escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

std::optional<std::string> Unescaped(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // A backslash at the very end has nothing to stand for, so the text is refused, as it is
        // for an escape that Escaped does not write.
        if (++i == text.size()) return std::nullopt;
        if (text[i] == '\\')
            out += '\\';
        else if (text[i] == 't')
            out += '\t';
        else if (text[i] == 'n')
            out += '\n';
        else
            return std::nullopt;
    }
    return out;
}

std::string TimeText(platform::LocalTime t) {
    using namespace std::chrono;
    // floor rounds towards the past, where a cast rounds towards zero, so the time of day stays
    // non-negative before 1970 too: 23:00 on 31 December 1969 keeps its date and its 23 hours.
    const auto day = floor<days>(t);
    const year_month_day date{day};
    const hh_mm_ss time{t - day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d.%03d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()), static_cast<int>(time.subseconds().count()));
    return text;
}

// Reads exactly `digits` decimal digits of `text` at `at`, then expects `separator` (none at the
// end: '\0').
bool ReadNumber(std::string_view text, std::size_t& at, std::size_t digits, char separator, int& value) {
    if (at + digits > text.size()) return false;
    const char* first = text.data() + at;
    const auto [end, failed] = std::from_chars(first, first + digits, value);
    // from_chars stops without an error at the first character that is no digit: asked for two
    // digits of "7:", it reads 7 and ends one character early, which only the comparison of `end`
    // catches.
    if (failed != std::errc() || end != first + digits) return false;
    at += digits;
    if (separator == '\0') return at == text.size();
    if (at >= text.size() || text[at] != separator) return false;
    ++at;
    return true;
}

std::optional<platform::LocalTime> ParseTime(std::string_view text) {
    using namespace std::chrono;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    std::size_t at = 0;
    if (!ReadNumber(text, at, 4, '-', y) || !ReadNumber(text, at, 2, '-', mo) ||
        !ReadNumber(text, at, 2, ' ', d) || !ReadNumber(text, at, 2, ':', h) ||
        !ReadNumber(text, at, 2, ':', mi) || !ReadNumber(text, at, 2, '.', s) ||
        !ReadNumber(text, at, 3, '\0', ms))
        return std::nullopt;
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // ok() refuses days the calendar lacks, such as 30 February, which local_days would otherwise
    // roll over into March.
    if (!date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    return local_days{date} + hours{h} + minutes{mi} + seconds{s} + milliseconds{ms};
}

// Neighbouring tabs give an empty field, and n tabs give n + 1 fields, so empty texts keep their
// place. The views point into `line` and last only as long as its characters do.
std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(
            line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

std::optional<platform::PendingNotification> ParseLine(std::string_view line) {
    const std::vector<std::string_view> fields = Split(line);
    if (fields.size() != kFields) return std::nullopt;
    platform::PendingNotification pending;
    platform::GameNotification& n = pending.notification;
    const std::optional<platform::LocalTime> delivery = ParseTime(fields[0]);
    if (!delivery) return std::nullopt;
    n.deliveryTime = *delivery;
    // Paired by index with `positions`; the numbers left out there are field 0, the delivery, and
    // fields 4 and 5, read below.
    std::string* texts[] = {&n.group, &n.smallIcon, &n.largeIcon, &n.title, &n.body};
    const std::size_t positions[] = {1, 2, 3, 6, 7};
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        std::optional<std::string> text = Unescaped(fields[positions[i]]);
        if (!text) return std::nullopt;
        *texts[i] = std::move(*text);
    }
    // Only a lone dash means no badge; -3 is still read as a number. An empty field or 12x is
    // refused.
    if (fields[4] != "-") {
        int badge = 0;
        const auto [end, failed] =
            std::from_chars(fields[4].data(), fields[4].data() + fields[4].size(), badge);
        if (failed != std::errc() || end != fields[4].data() + fields[4].size()) return std::nullopt;
        n.badgeNumber = badge;
    }
    if (fields[5] != "0" && fields[5] != "1") return std::nullopt;
    pending.reschedule = fields[5] == "1";
    return pending;
}

}  // namespace

std::optional<std::list<platform::PendingNotification>> ReminderFile::Load(std::string& error) const {
    std::list<platform::PendingNotification> scheduled;
    std::string unread;
    const std::optional<std::string> text = engine::WholeFile::Read(file_, unread);
    if (!text) {
        std::error_code ignored;
        // A file that is not there, as before the first save, is an empty schedule and no error.
        if (!std::filesystem::exists(file_, ignored)) return scheduled;
        error = std::move(unread);
        return std::nullopt;
    }
    std::istringstream in(*text);
    std::string line;
    // Skipped lines are counted too, so the number in the error is the line's place in the file.
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line.front() == '#') continue;
        std::optional<platform::PendingNotification> pending = ParseLine(line);
        if (!pending) {
            error = file_.string() + ":" + std::to_string(number) +
                    ": expected a reminder: delivery, group, small icon, large icon, badge, reschedule, "
                    "title and body apart by tabs";
            return std::nullopt;
        }
        scheduled.push_back(std::move(*pending));
    }
    return scheduled;
}

bool ReminderFile::Save(const std::list<platform::PendingNotification>& scheduled, std::string& error) const {
    std::ostringstream text;
    text << kHeader;
    for (const platform::PendingNotification& pending : scheduled) {
        const platform::GameNotification& n = pending.notification;
        // The order of the fields has to match the positions ParseLine reads, and their number has
        // to match kFields.
        text << TimeText(n.deliveryTime) << '\t' << Escaped(n.group) << '\t' << Escaped(n.smallIcon) << '\t'
             << Escaped(n.largeIcon) << '\t' << (n.badgeNumber ? std::to_string(*n.badgeNumber) : "-") << '\t'
             << (pending.reschedule ? '1' : '0') << '\t' << Escaped(n.title) << '\t' << Escaped(n.body)
             << '\n';
    }
    return FileReplacement::Write(file_, text.str(), error);
}

}  // namespace desktop
