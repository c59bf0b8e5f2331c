#pragma once

namespace platform {

// The sines, arc tangents and lengths the game computes with, the same to the last bit on every
// build. The C libraries do not agree with each other: the desktop's glibc even picks its code by
// the processor (a machine with FMA rounds some sines differently from one without), the
// browser's musl rounds others its own way, and a compiler that folds a call on constants uses a
// third. Each function here works in double with the basic IEEE operations only (the kind every
// processor and WebAssembly round alike) and rounds once to float, so its result is the exact
// value correctly rounded, short of the rare inputs whose exact value lies within about 2^-50 of
// a halfway point between two floats, where it may round the other way.
class FloatMath final {
public:
    FloatMath() = delete;

    // x in radians.
    static float Sin(float x);
    static float Cos(float x);
    // Both at once, as cheaply as one.
    static void SinCos(float x, float& sin, float& cos);
    // The angle of (x, y) in [-pi, pi], with the C library's answers at zeros and infinities.
    static float Atan2(float y, float x);
    // In [0, pi]; not a number outside [-1, 1].
    static float Acos(float x);
    // The length of (x, y), without overflow.
    static float Hypot(float x, float y);
};

}  // namespace platform
