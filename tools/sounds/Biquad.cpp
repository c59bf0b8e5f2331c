/*
 * Turns a cutoff or centre frequency into five filter coefficients, then runs samples through them
 * one at a time, with the last two inputs and outputs as memory.
 */
#include "tools/sounds/Biquad.h"

#include <cmath>
#include <numbers>

#include "tools/sounds/SoundBuffer.h"

Biquad::Biquad(Kind kind, double frequency, double q) : kind_(kind), q_(q) {
    Tune(frequency);
}

void Biquad::Tune(double frequency) {
    const double w = 2.0 * std::numbers::pi * frequency / SoundBuffer::kRate;
    const double alpha = std::sin(w) / (2.0 * q_);
    const double c = std::cos(w);
    const double a0 = 1.0 + alpha;
    switch (kind_) {
        case Kind::LowPass:
            b0_ = (1.0 - c) / 2.0;
            b1_ = 1.0 - c;
            b2_ = b0_;
            break;
        case Kind::BandPass:
            b0_ = alpha;
            b1_ = 0.0;
            b2_ = -alpha;
            break;
        case Kind::HighPass:
            b0_ = (1.0 + c) / 2.0;
            b1_ = -(1.0 + c);
            b2_ = b0_;
            break;
    }
    // Dividing by a0 here makes the leading feedback coefficient 1, so Process needs no division
    // per sample.
    b0_ /= a0;
    b1_ /= a0;
    b2_ /= a0;
    a1_ = -2.0 * c / a0;
    a2_ = (1.0 - alpha) / a0;
}

float Biquad::Process(float in) {
    const auto x = static_cast<double>(in);
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older slots are filled first; the other order would lose x1_ and y1_.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}
