#pragma once

namespace sdl2 {

// A quick back-and-forth of the mouse, taken as a shake of the phone: a stroke of at least
// kStroke logical pixels one way, then one as long the other way, both within kWithin seconds.
// A slow drag that turns the phone back never counts, however long.
class MouseShake {
public:
    static constexpr float kStroke = 120.0f;
    static constexpr double kWithin = 0.4;

    // The gesture starts again where the button went down.
    void Begin(double seconds, float x);
    // True when this move completes a back-and-forth; the next shake needs a new one.
    bool Move(double seconds, float x);

private:
    float lastX_ = 0.0f;
    double lastTime_ = 0.0;
    int direction_ = 0;  // of the current stroke: -1, 0 (none yet) or +1
    float strokeStartX_ = 0.0f;
    double strokeStart_ = 0.0;
    bool backStroke_ = false;  // the stroke before the current one was long
    double backStrokeStart_ = 0.0;
};

}  // namespace sdl2
