#pragma once

namespace sdl2 {

// The window's stand-in for a phone's buzz when no controller can rumble: the picture shakes for
// a moment, a quick sideways jitter that dies away. SDL-free, on seconds of any clock; the offset
// is a fraction of the picture's width.
class WindowShake {
public:
    static constexpr double kSeconds = 0.4;      // as long as a controller's rumble
    static constexpr double kAmplitude = 0.012;  // of the picture's width: felt, not seasick

    struct Offset {
        float x = 0.0f;
        float y = 0.0f;
    };

    void Start(double now) { start_ = now; }
    Offset At(double now) const;

private:
    double start_ = -1.0e9;
};

}  // namespace sdl2
