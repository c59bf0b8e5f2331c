#pragma once

#include "tools/sounds/SoundBuffer.h"

// A small room (four damped combs into two all-passes) that gives the tune some air. On a loop it
// runs over the clip twice and keeps the second pass, so the tail of the end rings on into the
// start and the loop stays seamless.
class Reverb {
public:
    static void Apply(SoundBuffer& buffer, double wet, bool loop);
};
