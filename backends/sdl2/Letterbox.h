#pragma once

#include "platform/host/Vector2.h"

namespace sdl2 {

// Where the game's portrait picture sits in the window: the reference display (1080 x 1920
// logical pixels) scaled to fit the window's drawable pixels, centred, with bars on the sides
// that do not match, and in the window's hand-held view turned about the window's centre by the
// phone's tilt, shrunk so the turned picture still fits. Maps window points (what SDL's mouse and fingers
// report, which on HiDPI displays are fewer than the drawable pixels) back to the game's logical pixels.
class Letterbox {
public:
    static constexpr int kLogicalWidth = 1080;
    static constexpr int kLogicalHeight = 1920;

    struct Size {
        int width = kLogicalWidth;
        int height = kLogicalHeight;
    };
    // A rectangle in drawable pixels, y down.
    struct Rect {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
    };

    // The window's size in points and its drawable size in pixels.
    void Resize(Size window, Size drawable);
    // Degrees clockwise, as the player sees the screen.
    void SetTurn(float degrees) { turn_ = degrees; }

    float turn() const { return turn_; }
    Size window() const { return window_; }
    Size drawable() const { return drawable_; }
    // The upright picture in drawable pixels: the size the game is drawn at.
    Size pictureSize() const;
    // Where the picture goes before it is turned about its centre: the window's centre.
    Rect destination() const;
    // A window point in the game's logical pixels, from the bottom-left corner of its display.
    platform::Vector2 ToLogical(platform::Vector2 windowPoint) const;
    // The window point a logical pixel shows at: where a finger touches to reach it.
    platform::Vector2 ToWindow(platform::Vector2 logical) const;
    static bool OnScreen(platform::Vector2 logical);
    // A length across the window, in points, as logical pixels of the upright picture.
    float ToLogicalLength(float windowPoints) const;

private:
    double UprightScale() const;
    double TurnedScale() const;

    Size window_;
    Size drawable_;
    float turn_ = 0.0f;
};

}  // namespace sdl2
