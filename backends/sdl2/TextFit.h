#pragma once

#include <SDL_ttf.h>

#include <string>
#include <string_view>

namespace sdl2 {

// How a label is laid out in its box: broken into lines only where it has a space, never inside
// a word, at the largest pixel size up to the one asked for at which every line fits the box's
// width and all the lines its height. A label too long for its box shrinks rather than spill
// over what stands beside it; one that fits keeps its size, so that the screens' labels look
// alike. Runs of spaces inside a line are kept as written; a line break in the text is kept.
class TextFit {
public:
    // Pixels the label may cover, its outline included.
    struct Box {
        int width = 0;
        int height = 0;
    };
    struct Fitted {
        int pixelSize = 0;
        int outline = 0;    // pixels, shrunk with the text
        std::string lines;  // the text with a line break where each line ends
        int width = 0;      // the widest line's, outline included
        int height = 0;     // all the lines', outline included
        bool fits = false;  // false only when not even the smallest size fits
    };

    // Below a third of its size a label is no longer the label it was meant to be: it is laid out
    // at that size, and `fits` says it does not.
    static constexpr int kShrinksTo = 3;

    // `text` at `pixelSize`, with `outline` pixels drawn around every glyph at that size, laid
    // out in `box`. The font is left at the size it was measured at last.
    static Fitted Fit(TTF_Font& font, std::string_view text, int pixelSize, int outline, Box box);

private:
    static bool LayOut(TTF_Font& font, std::string_view text, int outline, Box box, Fitted& out);
    static bool BreakParagraph(TTF_Font& font, std::string_view paragraph, int widthLeft, Fitted& out,
                               int& lines);
    static int Width(TTF_Font& font, const std::string& line);
};

}  // namespace sdl2
