/*
 * Decides whether a picture could be a given screen by sampling it rather than comparing it with a
 * stored image. Judge first looks up the screen's regions and makes sure the pixel array matches
 * the stated size, since the later checks index it directly. It then gathers faults from the
 * shape, the blankness test and the regions, without stopping at the first. A region's expected
 * colour comes from the art list, and its place is given in world units scaled to the picture, so
 * the same table serves any window size.
 */
#include "tools/screenshot-check/ScreenshotJudge.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

// The game's reference display and the part of the world it shows.
constexpr int kReferenceWidth = 1080;
constexpr int kReferenceHeight = 1920;
// Must keep the reference display's proportions: 20 * 1080 / 1920 = 11.25. CheckRegion divides by
// both to turn world units into fractions of the picture.
constexpr float kViewWidth = 11.25f;
constexpr float kViewHeight = 20.0f;

// A picture this much of one colour (to 16 levels a channel) is blank, whatever that colour is.
constexpr double kMostOfOneColour = 0.95;
constexpr int kColourSamples = 64;  // across and down

std::string Hex(std::uint32_t rgb) {
    // Exactly room for "#", six digits and the terminator; the mask below keeps the number to six
    // digits.
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(rgb & 0xffffffu));
    return text;
}

// Rounds to whole percents, so a share of 0.596 fails a 0.6 minimum yet reads as 60% in the
// message.
std::string Percent(double share) {
    return std::to_string(static_cast<int>(std::lround(share * 100.0))) + "%";
}

// Compares channel by channel, with a difference equal to the tolerance still passing; one channel
// too far off is enough to fail.
bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (unsigned shift : {16u, 8u, 0u}) {
        const int difference =
            static_cast<int>((a >> shift) & 0xffu) - static_cast<int>((b >> shift) & 0xffu);
        if (std::abs(difference) > tolerance) return false;
    }
    return true;
}

// Does no bounds check: callers keep x and y inside the picture, and Judge has already matched the
// array to its size.
std::uint32_t At(const ScreenshotJudge::Picture& picture, int x, int y) {
    return picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                          static_cast<std::size_t>(x)];
}

std::optional<std::string> CheckShape(const ScreenshotJudge::Picture& picture,
                                      std::optional<ScreenshotJudge::Size> size) {
    const std::string shown = std::to_string(picture.width) + "x" + std::to_string(picture.height);
    if (size && (picture.width != size->width || picture.height != size->height))
        return "the picture is " + shown + ", expected the window's " + std::to_string(size->width) + "x" +
               std::to_string(size->height);
    // Within a pixel of the reference display's shape.
    const long off = std::labs(static_cast<long>(picture.width) * kReferenceHeight -
                               static_cast<long>(picture.height) * kReferenceWidth);
    // Cross-multiplying avoids fractions: one pixel of width shifts the difference by 1920. For a
    // height of 960, widths 540 (0) and 541 (1920) pass, while 542 (3840) fails.
    if (picture.width < 100 || off > kReferenceHeight)
        return "the picture is " + shown + ", expected the game's 1080:1920 portrait";
    return std::nullopt;
}

std::optional<std::string> CheckNotBlank(const ScreenshotJudge::Picture& picture) {
    std::map<std::uint32_t, int> counts;
    int samples = 0;
    for (int j = 0; j < kColourSamples; ++j)
        for (int i = 0; i < kColourSamples; ++i) {
            // Samples the middle of each grid cell, which stays inside a picture of any positive
            // size: at width 1080, x runs from 8 to 1071.
            const int x = (2 * i + 1) * picture.width / (2 * kColourSamples);
            const int y = (2 * j + 1) * picture.height / (2 * kColourSamples);
            // Dropping the low four bits of each channel groups slight shades together: 0x1A2B3C
            // counts as 0x102030.
            ++counts[At(picture, x, y) & 0xf0f0f0u];
            ++samples;
        }
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    const double share = static_cast<double>(most->second) / samples;
    // Of the 4096 samples, 3891 alike still pass and 3892 do not.
    if (share <= kMostOfOneColour) return std::nullopt;
    return "the picture is one colour: " + Percent(share) + " of it near " + Hex(most->first);
}

}  // namespace

// These names must match the ones RegionsOf answers to; Judge reports a name without regions as a
// fault.
std::vector<std::string_view> ScreenshotJudge::Screens() {
    return {"loading", "menu"};
}

// Where each screen's art stands, as the window tests find it (tests/window).
std::optional<std::vector<ScreenshotJudge::Region>> ScreenshotJudge::RegionsOf(std::string_view screen) {
    // The four numbers after the label are left, bottom, right and top in world units, with y
    // growing upwards, followed by the sprite, the tolerance and the least share.
    if (screen == "loading")
        return std::vector<Region>{
            {"the loading screen's backdrop", -5.4f, -9.8f, -3.5f, -7.0f, "UI/Loading/Background", 14, 0.6},
            {"the loading screen's cup", -0.8f, 0.0f, 0.8f, 0.6f, "UI/Loading/Cup", 30, 0.6},
        };
    if (screen == "menu")
        return std::vector<Region>{
            {"the menu's backdrop", -2.0f, 0.8f, 2.0f, 1.6f, "UI/Menu/Background", 30, 0.6},
            {"the menu's Play button", -2.2f, -1.0f, -1.4f, 0.0f, "UI/Button/Play", 40, 0.6},
            {"the menu's DIY button", 1.4f, -3.5f, 2.2f, -2.5f, "UI/Button/DIY", 40, 0.6},
        };
    return std::nullopt;
}

std::vector<std::string> ScreenshotJudge::Judge(const Picture& picture, std::string_view screen,
                                                std::optional<Size> size) const {
    const std::optional<std::vector<Region>> regions = RegionsOf(screen);
    if (!regions) return {"no screen named '" + std::string(screen) + "'"};
    // Must come before the checks below, which would otherwise read outside the pixels or divide
    // by an empty sample count.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() !=
            static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height))
        return {"the picture holds no pixels"};
    std::vector<std::string> faults;
    if (std::optional<std::string> fault = CheckShape(picture, size)) faults.push_back(*fault);
    if (std::optional<std::string> fault = CheckNotBlank(picture)) faults.push_back(*fault);
    for (const Region& region : *regions)
        if (std::optional<std::string> fault = CheckRegion(picture, region)) faults.push_back(*fault);
    return faults;
}

std::optional<std::string> ScreenshotJudge::CheckRegion(const Picture& picture, const Region& region) const {
    const auto& pictures = art_.pictures();
    const auto sprite =
        std::find_if(pictures.begin(), pictures.end(),
                     [&region](const ArtManifest::Picture& p) { return p.path == region.sprite; });
    if (sprite == pictures.end()) return std::string("the art list has no ") + region.sprite;
    // Drops the lowest byte of the art list's colour to line it up with the picture's 0xRRGGBB
    // pixels.
    const std::uint32_t colour = sprite->colour >> 8u;
    int near = 0;
    int all = 0;
    // A tenth of a unit apart, as the window tests sample.
    for (float y = region.bottom; y <= region.top; y += 0.1f)
        for (float x = region.left; x <= region.right; x += 0.1f) {
            // World x 0 is the middle column: at width 1080, x = 0 gives 540 and x = -5.4 gives
            // 21. Flooring sends a point just off the left edge to -1, where a plain cast would
            // give 0 and count it as inside.
            const int px =
                static_cast<int>(std::floor((x / kViewWidth + 0.5f) * static_cast<float>(picture.width)));
            // The sign of y is turned because rows run downwards: at height 1920, y = -9.8 lands
            // on row 1900.
            const int py =
                static_cast<int>(std::floor((0.5f - y / kViewHeight) * static_cast<float>(picture.height)));
            // Counted before the bounds test, so points outside the picture lower the share
            // instead of being ignored.
            ++all;
            if (px >= 0 && py >= 0 && px < picture.width && py < picture.height &&
                Near(At(picture, px, py), colour, region.tolerance))
                ++near;
        }
    const double share = all > 0 ? static_cast<double>(near) / all : 0.0;
    if (share >= region.share) return std::nullopt;
    return std::string(region.what) + ": " + Percent(share) + " of it near " + Hex(colour) + " (" +
           region.sprite + "), expected at least " + Percent(region.share);
}
