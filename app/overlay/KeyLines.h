#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace overlay {

// A key (a stored preference's, a remote value's) laid into lines of its column's width, so
// that the whole of a long one shows however narrow the overlay: broken after its underscores
// where it can be, and inside a run of letters only where that run alone is wider than a line.
class KeyLines {
public:
    // The width of a piece of text, in the units of the column's width.
    using Measure = std::function<float(std::string_view)>;

    static std::vector<std::string> Break(std::string_view key, float width, const Measure& measure);

private:
    // How much of `run` fits a line on its own: at least its first character.
    static std::size_t FittingPrefix(std::string_view run, float width, const Measure& measure);
};

}  // namespace overlay
