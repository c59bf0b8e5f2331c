#include "backends/sdl2/TextFit.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace sdl2 {

TextFit::Fitted TextFit::Fit(TTF_Font& font, std::string_view text, int pixelSize, int outline, Box box) {
    Fitted out;
    const int smallest = std::max(1, pixelSize / kShrinksTo);
    for (int size = pixelSize; size >= smallest; --size) {
        out = Fitted{};
        out.pixelSize = size;
        // The outline keeps its share of the letters: a shrunk label looks the same, smaller.
        out.outline = (outline * size + pixelSize / 2) / std::max(1, pixelSize);
        TTF_SetFontSize(&font, size);
        if (LayOut(font, text, out.outline, box, out)) {
            out.fits = true;
            return out;
        }
    }
    return out;
}

// Lays the text out at the font's size; whether it fits the box. The lines are laid out whole
// either way.
bool TextFit::LayOut(TTF_Font& font, std::string_view text, int outline, Box box, Fitted& out) {
    const int widthLeft = box.width - 2 * outline;
    bool fits = widthLeft > 0;
    int lines = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (lines > 0) out.lines += '\n';
        fits = BreakParagraph(font, text.substr(start, end - start), widthLeft, out, lines) && fits;
        if (end == text.size()) break;
        start = end + 1;
    }
    // As SDL_ttf stacks wrapped lines: the first a row high, each further one a line skip below.
    const int row = std::max(TTF_FontHeight(&font), TTF_FontLineSkip(&font));
    out.width += 2 * outline;
    out.height = row + TTF_FontLineSkip(&font) * (lines - 1) + 2 * outline;
    return fits && out.height <= box.height;
}

// Appends the paragraph's lines, each as many of its words as fit `widthLeft`; false when a
// word alone is wider than that.
bool TextFit::BreakParagraph(TTF_Font& font, std::string_view paragraph, int widthLeft, Fitted& out,
                             int& lines) {
    bool fits = true;
    std::string line;
    const auto flush = [&] {
        out.width = std::max(out.width, Width(font, line));
        out.lines += line;
        ++lines;
    };
    std::size_t at = paragraph.find_first_not_of(' ');
    std::size_t lastEnd = at;
    while (at != std::string_view::npos) {
        const std::size_t end = std::min(paragraph.find(' ', at), paragraph.size());
        const std::string_view word = paragraph.substr(at, end - at);
        std::string longer = line;
        if (!line.empty()) longer += paragraph.substr(lastEnd, at - lastEnd);
        longer += word;
        if (line.empty() || Width(font, longer) <= widthLeft) {
            line = std::move(longer);
        } else {
            flush();
            out.lines += '\n';
            line = word;
        }
        // A word wider than the box would have to be broken.
        if (line.size() == word.size() && Width(font, line) > widthLeft) fits = false;
        lastEnd = end;
        at = paragraph.find_first_not_of(' ', end);
    }
    flush();
    return fits;
}

int TextFit::Width(TTF_Font& font, const std::string& line) {
    if (line.empty()) return 0;
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(&font, line.c_str(), &w, &h) != 0) return INT_MAX;
    return w;
}

}  // namespace sdl2
