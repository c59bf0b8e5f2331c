#pragma once

// A second-order filter (the audio cookbook's biquads) whose centre can move sample by sample, as
// a pour's or a slurp's resonance sweeps.
class Biquad {
public:
    enum class Kind { LowPass, BandPass, HighPass };

    Biquad(Kind kind, double frequency, double q);

    // Moves the filter to a new centre, keeping its state so the sound does not jump.
    void Tune(double frequency);
    float Process(float in);

private:
    Kind kind_;
    double q_;
    double b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};
