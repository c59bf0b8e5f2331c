#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The lines of a text the game reads at start (catalogue, art list, settings, remote template,
// scenarios), one at a time and numbered from 1 for error messages, without their line ends.
class TextLines {
public:
    explicit TextLines(std::string_view text) : rest_(text) {}

    // The next line, without "\n" or "\r\n"; false once the text is used up.
    bool Next(std::string_view& line) {
        if (rest_.empty()) return false;
        ++number_;
        const auto newline = rest_.find('\n');
        line = rest_.substr(0, newline);
        ended_ = newline != std::string_view::npos;
        rest_.remove_prefix(ended_ ? newline + 1 : rest_.size());
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return true;
    }
    // The number of the line `Next` gave last.
    int number() const { return number_; }
    // Where the end of the text stands, for an error about what the whole text lacks: the line
    // after the last line end, so 1 for an empty text.
    int EndLine() const { return number_ == 0 || ended_ ? number_ + 1 : number_; }

    // `text` without the blanks at either end.
    static std::string_view Trim(std::string_view text) {
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
            text.remove_suffix(1);
        return text;
    }

    // `text` as an error shows it: in quotes, cut short after 60 bytes, control bytes as \xNN, so
    // that a damaged file (a megabyte on one line, binary garbage) still gives a readable error.
    static std::string Quoted(std::string_view text) {
        constexpr std::size_t kShown = 60;
        constexpr char kHex[] = "0123456789ABCDEF";
        std::string quoted = "'";
        for (const char c : text.substr(0, kShown)) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7f) {
                quoted += "\\x";
                quoted += kHex[byte >> 4u];
                quoted += kHex[byte & 0xfu];
            } else {
                quoted += c;
            }
        }
        return quoted + (text.size() > kShown ? "...'" : "'");
    }

private:
    std::string_view rest_;
    int number_ = 0;
    bool ended_ = false;  // the line `Next` gave last ended with a line end
};
