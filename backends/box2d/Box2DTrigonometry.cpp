// Box2D turns its bodies with the C library's sinf and cosf (b2Rot), and reads angles back with
// atan2f. The desktop links Debian's libbox2d, whose calls go to glibc's functions, and the
// browser's Box2D calls musl's; the two round some results differently, and glibc's own answers
// change with the processor. The game's executables define these four functions themselves, with
// the game's own FloatMath, and the linker takes them before the C library's (each executable is
// told to, see CMakeLists.txt): Box2D's library code, on either build, then turns bodies by the
// same numbers as the rest of the game, and a scenario replays the same everywhere. Other code in
// the process that calls them gets the same answers, correct to the float.
//
// Nothing here includes <cmath>: the C library's declarations of these names differ between the
// builds (noexcept, and sincosf only with _GNU_SOURCE), and these definitions stand on their own.

#include <cerrno>
#include <limits>

#include "platform/host/FloatMath.h"

namespace {

// As the C library does: the sine of an infinity is not a number and a domain error.
void ReportDomain(float x) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    if (x == kInfinity || x == -kInfinity) errno = EDOM;
}

}  // namespace

extern "C" {

float sinf(float x) {
    ReportDomain(x);
    return platform::FloatMath::Sin(x);
}

float cosf(float x) {
    ReportDomain(x);
    return platform::FloatMath::Cos(x);
}

void sincosf(float x, float* sin, float* cos) {
    ReportDomain(x);
    platform::FloatMath::SinCos(x, *sin, *cos);
}

float atan2f(float y, float x) {
    return platform::FloatMath::Atan2(y, x);
}

}  // extern "C"
