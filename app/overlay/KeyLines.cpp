/*
 * Fills lines greedily with a key's underscore-ended pieces, measuring each candidate line as a
 * whole. A piece that does not fit first closes the current line, is then tried alone, and only
 * then is cut by FittingPrefix, its rest going round again. Joined in order, the lines give back
 * the key unchanged.
 */
#include "app/overlay/KeyLines.h"

namespace overlay {

std::vector<std::string> KeyLines::Break(std::string_view key, float width, const Measure& measure) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    while (start < key.size()) {
        // The next piece runs to just after the next underscore.
        const std::size_t underscore = key.find('_', start);
        const std::size_t end = underscore == std::string_view::npos ? key.size() : underscore + 1;
        std::string_view piece = key.substr(start, end - start);
        start = end;
        while (!piece.empty()) {
            if (measure(line + std::string(piece)) <= width) {
                line += piece;
                break;
            }
            if (!line.empty()) {
                lines.push_back(std::move(line));
                // A moved-from string has unspecified contents, so it is emptied before the piece
                // is retried.
                line.clear();
                continue;
            }
            const std::size_t fits = FittingPrefix(piece, width, measure);
            lines.emplace_back(piece.substr(0, fits));
            piece.remove_prefix(fits);
        }
    }
    // An empty key still yields one empty line.
    if (!line.empty() || lines.empty()) lines.push_back(std::move(line));
    return lines;
}

std::size_t KeyLines::FittingPrefix(std::string_view run, float width, const Measure& measure) {
    // The first character is taken unmeasured, so Break advances even when it is wider than the
    // line.
    std::size_t fits = 1;
    // Whole characters only: a byte that continues one never starts a line.
    const auto startsCharacter = [run](std::size_t at) {
        return at >= run.size() || (static_cast<unsigned char>(run[at]) & 0xC0u) != 0x80u;
    };
    while (fits < run.size() && !startsCharacter(fits)) ++fits;
    for (std::size_t next = fits + 1; next <= run.size(); ++next) {
        if (!startsCharacter(next)) continue;
        if (measure(run.substr(0, next)) > width) break;
        fits = next;
    }
    return fits;
}

}  // namespace overlay
