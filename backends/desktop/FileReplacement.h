#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace desktop {

// A small file of the data folder replaced whole: the new text is written to a temporary file
// beside it and renamed over it, so that a reader (or a game killed halfway) finds the old text
// or the new one, never half of one.
class FileReplacement {
public:
    // Replaces `file`'s text with `text`; false, with `error` naming the file and the reason,
    // when it cannot. A temporary file that could not be written whole (a full disk) is removed:
    // it holds nothing anyone will read.
    static bool Write(const std::filesystem::path& file, std::string_view text, std::string& error);
    // The temporary file a write of `file` goes through: beside it, named for this process, so
    // that two games on one data folder never write into the same one.
    static std::filesystem::path TemporaryOf(const std::filesystem::path& file);
};

}  // namespace desktop
