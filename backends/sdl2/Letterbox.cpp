/*
 * Maps between window points, drawable pixels and the game's logical pixels. Resize and SetTurn
 * hold the state and each query works its scale out afresh from it, so both must be up to date
 * before a mapping is asked for. The upright scale sizes the picture and measures lengths; the
 * turned scale maps points and places a turned picture, and equals the upright one at a turn of
 * zero.
 */
#include "backends/sdl2/Letterbox.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sdl2 {

namespace {
constexpr double kWidth = Letterbox::kLogicalWidth;
constexpr double kHeight = Letterbox::kLogicalHeight;

// A window of no size (minimised on some systems) still maps without dividing by zero.
Letterbox::Size AtLeastOnePixel(Letterbox::Size size) {
    // Both sizes serve as divisors in the point mappings, so neither may be zero.
    return {std::max(1, size.width), std::max(1, size.height)};
}
}  // namespace

void Letterbox::Resize(Size window, Size drawable) {
    window_ = AtLeastOnePixel(window);
    drawable_ = AtLeastOnePixel(drawable);
}

double Letterbox::UprightScale() const {
    // The tighter side decides: a 1920 x 1080 drawable gives min(1.78, 0.5625), so the height
    // fills and bars stand left and right.
    return std::min(drawable_.width / kWidth, drawable_.height / kHeight);
}

double Letterbox::TurnedScale() const {
    const double a = static_cast<double>(turn_) * std::numbers::pi / 180.0;
    const double c = std::abs(std::cos(a));
    // Absolute values give a turn either way the same box. At 90 degrees the sides swap, and a
    // 1920 x 1080 drawable takes the picture at scale 1.
    const double s = std::abs(std::sin(a));
    // The turned picture's bounding box must fit the drawable.
    return std::min(drawable_.width / (kWidth * c + kHeight * s),
                    drawable_.height / (kWidth * s + kHeight * c));
}

Letterbox::Size Letterbox::pictureSize() const {
    const double k = UprightScale();
    return {std::max(1, static_cast<int>(std::lround(kWidth * k))),
            std::max(1, static_cast<int>(std::lround(kHeight * k)))};
}

Letterbox::Rect Letterbox::destination() const {
    if (turn_ == 0.0f) {
        // Upright, pixel for pixel on whole pixels: the picture stays sharp.
        const Size p = pictureSize();
        // Whole-number halving: a picture 608 wide in 1920 starts at 656, and an odd remainder
        // leaves its spare pixel on the right or at the bottom.
        return {static_cast<float>((drawable_.width - p.width) / 2),
                static_cast<float>((drawable_.height - p.height) / 2), static_cast<float>(p.width),
                static_cast<float>(p.height)};
    }
    const double k = TurnedScale();
    const double w = kWidth * k;
    const double h = kHeight * k;
    return {static_cast<float>((drawable_.width - w) / 2.0), static_cast<float>((drawable_.height - h) / 2.0),
            static_cast<float>(w), static_cast<float>(h)};
}

platform::Vector2 Letterbox::ToLogical(platform::Vector2 windowPoint) const {
    // To drawable pixels, relative to the centre the picture turns about (y down).
    const double vx =
        static_cast<double>(windowPoint.x) * (static_cast<double>(drawable_.width) / window_.width) -
        drawable_.width / 2.0;
    const double vy =
        static_cast<double>(windowPoint.y) * (static_cast<double>(drawable_.height) / window_.height) -
        drawable_.height / 2.0;
    // Undo the clockwise turn, then the scale.
    const double a = static_cast<double>(turn_) * std::numbers::pi / 180.0;
    const double k = TurnedScale();
    const double ux = (vx * std::cos(a) + vy * std::sin(a)) / k;
    const double uy = (-vx * std::sin(a) + vy * std::cos(a)) / k;
    // The turn is undone with y down, so y is flipped only here; the window's centre gives (540,
    // 960).
    return {static_cast<float>(ux + kWidth / 2.0), static_cast<float>(kHeight / 2.0 - uy)};
}

platform::Vector2 Letterbox::ToWindow(platform::Vector2 logical) const {
    // ToLogical run backwards: from the picture's centre, scaled, turned clockwise, to points.
    const double ux = static_cast<double>(logical.x) - kWidth / 2.0;
    const double uy = kHeight / 2.0 - static_cast<double>(logical.y);
    const double a = static_cast<double>(turn_) * std::numbers::pi / 180.0;
    const double k = TurnedScale();
    const double vx = (ux * std::cos(a) - uy * std::sin(a)) * k;
    const double vy = (ux * std::sin(a) + uy * std::cos(a)) * k;
    return {static_cast<float>((vx + drawable_.width / 2.0) * window_.width / drawable_.width),
            static_cast<float>((vy + drawable_.height / 2.0) * window_.height / drawable_.height)};
}

// Both edges count as on the screen. ToLogical does not clamp, so points over the bars fall
// outside this range.
bool Letterbox::OnScreen(platform::Vector2 logical) {
    return logical.x >= 0.0f && logical.x <= kLogicalWidth && logical.y >= 0.0f &&
           logical.y <= kLogicalHeight;
}

float Letterbox::ToLogicalLength(float windowPoints) const {
    const double pixels =
        static_cast<double>(windowPoints) * (static_cast<double>(drawable_.width) / window_.width);
    // Lengths ignore the turn: at scale 0.5625 with two pixels to a point, 9 points are 18 pixels
    // and 32 logical pixels.
    return static_cast<float>(pixels / UprightScale());
}

}  // namespace sdl2
