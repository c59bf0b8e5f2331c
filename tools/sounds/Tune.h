#pragma once

#include <cstdint>

#include "tools/sounds/SoundBuffer.h"

// The background music: a light tune in a major key, a melody over chords with a bass line, soft
// pads, a music-box counterpoint and a brushed beat, written bar by bar from a seed. Its sections
// (A A B A ...) take eight bars each, the tempo is nudged so a whole number of sections fills the
// length exactly, the last bar leads back into the first with the melody and the bass stepping
// into it, and everything rings round from the end into the start: the clip loops without a seam,
// and does not fade before it starts again.
class Tune {
public:
    struct Style {
        double seconds;
        double bpm;          // the tempo aimed at
        int tonic;           // MIDI note of the key's tonic around middle C
        std::uint64_t seed;  // which melody
    };

    static SoundBuffer Compose(const Style& style);
};
