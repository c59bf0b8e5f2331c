#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A mono clip being made, as floats at the game's sample rate. Sounds are mixed into it by
// adding; a loop's buffer can wrap what rings past its end round to its start, so the loop has no
// seam where it starts again.
class SoundBuffer {
public:
    static constexpr int kRate = 44100;

    explicit SoundBuffer(double seconds);

    std::size_t size() const { return samples_.size(); }
    double seconds() const { return static_cast<double>(samples_.size()) / kRate; }
    const std::vector<float>& samples() const { return samples_; }
    std::vector<float>& samples() { return samples_; }

    // Adds to the sample at `index`; past the end it is dropped, or wrapped to the start when
    // `wrap` is set.
    void Add(std::int64_t index, float value, bool wrap);
    // Scales the clip so its loudest sample is `peak`; a silent clip stays silent.
    void Normalize(double peak);
    // Raised-cosine fades at both ends, so the clip starts and stops at silence.
    void FadeEdges(double inSeconds, double outSeconds);

    static std::int64_t ToIndex(double seconds);

private:
    std::vector<float> samples_;
};
