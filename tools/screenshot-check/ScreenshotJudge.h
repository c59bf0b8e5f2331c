#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scene/ArtManifest.h"

// Judges a screenshot of the game's window as the window tests judge its frames: a picture passes
// for one of the game's screens when it has the portrait 1080:1920 shape (at the size the window
// was given, when one is expected), is not one colour (as a window that drew nothing, or a black
// frame, is), and shows the screen's own colours where its art stands. The colours are the art
// list's, and each region passes by the share of its pixels near them, so the art may change
// without the judge; a blank, misplaced or other screen fails.
class ScreenshotJudge {
public:
    // A picture as rows of 0xRRGGBB pixels, the top row first.
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels;
    };
    struct Size {
        int width = 0;
        int height = 0;
    };

    // The screens it knows, by the names the command line gives them.
    static std::vector<std::string_view> Screens();

    explicit ScreenshotJudge(const ArtManifest& art) : art_(art) {}

    // What is wrong with `picture` as a shot of `screen` taken at `size` (any size of the
    // portrait shape when none), one line a fault; none when it passes.
    std::vector<std::string> Judge(const Picture& picture, std::string_view screen,
                                   std::optional<Size> size = std::nullopt) const;

private:
    // An area of the game's world (the view is 20 units tall, its centre at 0, 0) where a
    // picture of the art list shows.
    struct Region {
        const char* what;
        float left;
        float bottom;
        float right;
        float top;
        const char* sprite;  // whose colour the area shows
        int tolerance;       // per channel
        double share;        // of the area's pixels near the colour, at least
    };

    static std::optional<std::vector<Region>> RegionsOf(std::string_view screen);
    std::optional<std::string> CheckRegion(const Picture& picture, const Region& region) const;

    const ArtManifest& art_;
};
