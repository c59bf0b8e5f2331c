#pragma once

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
        rest_.remove_prefix(newline == std::string_view::npos ? rest_.size() : newline + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return true;
    }
    // The number of the line `Next` gave last.
    int number() const { return number_; }

    // `text` without the blanks at either end.
    static std::string_view Trim(std::string_view text) {
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
            text.remove_suffix(1);
        return text;
    }

private:
    std::string_view rest_;
    int number_ = 0;
};
