#include "tools/sounds/Reverb.h"

#include <array>
#include <cstddef>
#include <vector>

namespace {

// A delay line with feedback through a one-pole low-pass: the walls soak up the highs.
class Comb {
public:
    explicit Comb(std::size_t delay) : line_(delay, 0.0f) {}
    float Process(float in) {
        const float out = line_[at_];
        damped_ = 0.7f * out + 0.3f * damped_;
        line_[at_] = in + 0.78f * damped_;
        at_ = (at_ + 1) % line_.size();
        return out;
    }

private:
    std::vector<float> line_;
    std::size_t at_ = 0;
    float damped_ = 0.0f;
};

class AllPass {
public:
    explicit AllPass(std::size_t delay) : line_(delay, 0.0f) {}
    float Process(float in) {
        const float delayed = line_[at_];
        const float out = delayed - 0.5f * in;
        line_[at_] = in + 0.5f * delayed;
        at_ = (at_ + 1) % line_.size();
        return out;
    }

private:
    std::vector<float> line_;
    std::size_t at_ = 0;
};

}  // namespace

void Reverb::Apply(SoundBuffer& buffer, double wet, bool loop) {
    // Delays in samples at 44.1 kHz, mutually prime so the echoes do not pile up on one pitch.
    std::array<Comb, 4> combs{Comb(1309), Comb(1637), Comb(1811), Comb(1931)};
    std::array<AllPass, 2> allPasses{AllPass(557), AllPass(223)};
    const std::vector<float> dry = buffer.samples();
    std::vector<float>& out = buffer.samples();
    const auto room = [&](float in) {
        float sum = 0.0f;
        for (Comb& c : combs) sum += c.Process(in);
        for (AllPass& a : allPasses) sum = a.Process(sum);
        return 0.25f * sum;
    };
    if (loop)
        for (const float s : dry) room(s);
    for (std::size_t i = 0; i < dry.size(); ++i) out[i] = dry[i] + static_cast<float>(wet) * room(dry[i]);
}
