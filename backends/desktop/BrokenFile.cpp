/*
 * Moves a file, together with its companions, out of the way under a new name built from the
 * current UTC time. SetAside takes the stamp once, searches for a number that leaves each of the
 * resulting names unused, and only then renames the files one after another. A rename that fails
 * ends the loop, with the reason in `error`.
 */
#include "backends/desktop/BrokenFile.h"

#include <chrono>
#include <cstdio>
#include <system_error>
#include <vector>

namespace desktop {

namespace {

// The date and time, in UTC, as a file name can hold it: 2026-12-23T210501.
std::string Stamp() {
    using namespace std::chrono;
    const auto now = floor<seconds>(system_clock::now());
    const auto day = floor<days>(now);
    const year_month_day date{day};
    const hh_mm_ss time{now - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d%02d%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path named = file;
    // += adds no path separator: notes.txt and -log give notes.txt-log in the same folder, where /
    // would name a file inside it.
    named += suffix;
    return named;
}

// A name that cannot even be looked at counts as free: its rename then fails and says why.
bool Taken(const std::filesystem::path& base, const std::vector<std::string_view>& suffixes) {
    std::error_code failed;
    for (std::string_view suffix : suffixes)
        if (std::filesystem::exists(WithSuffix(base, suffix), failed)) return true;
    return false;
}

}  // namespace

bool BrokenFile::SetAside(const std::filesystem::path& file,
                          std::initializer_list<std::string_view> companions, std::filesystem::path& aside,
                          std::string& error) {
    std::vector<std::string_view> suffixes{""};
    suffixes.insert(suffixes.end(), companions);
    const std::filesystem::path base = WithSuffix(file, ".broken-" + Stamp());
    std::filesystem::path to = base;
    // The bare stamp is tried first, so a second file set aside within the same second gets -2. A
    // name counts as used when even one suffix of it exists, since a POSIX rename would replace
    // that file.
    for (int n = 2; Taken(to, suffixes); ++n) to = WithSuffix(base, "-" + std::to_string(n));
    aside.clear();
    for (std::string_view suffix : suffixes) {
        const std::filesystem::path from = WithSuffix(file, suffix);
        std::error_code failed;
        // Looks at a link itself, so a link whose target is gone is moved too.
        if (!std::filesystem::exists(std::filesystem::symlink_status(from, failed))) continue;
        std::filesystem::rename(from, WithSuffix(to, suffix), failed);
        if (failed) {
            error = from.string() + ": cannot be set aside: " + failed.message();
            return false;
        }
        if (aside.empty()) aside = WithSuffix(to, suffix);
    }
    return true;
}

}  // namespace desktop
