#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace desktop {

// A file of the player's that the game cannot read is neither overwritten nor deleted: it is
// moved aside, beside where it was, under its name with ".broken-" and the date and time (UTC)
// added (preferences.sqlite3.broken-2026-12-23T210501), and a number after that when an earlier
// broken file took the name, for a person to look into.
class BrokenFile {
public:
    // Moves `file`, and each file named like it with one of `companions` added (a database's log
    // and index), to one new name, so that they still open together; those missing are skipped.
    // `aside` is where the first of them that was there went.
    static bool SetAside(const std::filesystem::path& file,
                         std::initializer_list<std::string_view> companions, std::filesystem::path& aside,
                         std::string& error);
};

}  // namespace desktop
