#include "platform/host/FloatMath.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace platform {

namespace {

constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kHalfPi = 0x1.921fb54442d18p+0;
constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
constexpr double kThreeQuarterPi = 0x1.2d97c7f3321d2p+1;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;

// pi/2 in three parts, the first two of 32 significant bits: a multiple k < 2^20 of either is
// exact in double, so an argument loses nothing to the subtraction of k quarter turns.
constexpr double kHalfPi1 = 0x1.921fb544p+0;
constexpr double kHalfPi2 = 0x1.0b4611a6p-34;
constexpr double kHalfPi3 = 0x1.3198a2e037073p-69;
// Up to here the subtractions above reduce an argument; past it the bits of 2/pi below do.
constexpr float kLargeArgument = 0x1p19f;

// The first 256 bits of 2/pi after the binary point, 32 at a time: enough for the largest float.
constexpr std::array<std::uint32_t, 8> kTwoOverPiBits = {0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0,
                                                         0xDB629599, 0x3C439041, 0xFE5163AB, 0xDEBBC561};

// Taylor coefficients, (-1)^n / (2n+1)! and (-1)^n / (2n)!: on [-pi/4, pi/4] the terms left out
// are below 2^-60 of the result.
constexpr std::array<double, 8> kSinTerms = {
    -0x1.5555555555555p-3,  0x1.1111111111111p-7,  -0x1.a01a01a01a01ap-13, 0x1.71de3a556c734p-19,
    -0x1.ae64567f544e4p-26, 0x1.6124613a86d09p-33, -0x1.ae7f3e733b81fp-41, 0x1.952c77030ad4ap-49};
constexpr std::array<double, 9> kCosTerms = {-0x1p-1,
                                             0x1.5555555555555p-5,
                                             -0x1.6c16c16c16c17p-10,
                                             0x1.a01a01a01a01ap-16,
                                             -0x1.27e4fb7789f5cp-22,
                                             0x1.1eed8eff8d898p-29,
                                             -0x1.93974a8c07c9dp-37,
                                             0x1.ae7f3e733b81fp-45,
                                             -0x1.6827863b97d97p-53};
// atan(u) = u + u^3 * (-1/3 + u^2 / 5 - ...), for |u| <= 1/8.
constexpr std::array<double, 9> kAtanTerms = {
    -0x1.5555555555555p-2, 0x1.999999999999ap-3,  -0x1.2492492492492p-3,
    0x1.c71c71c71c71cp-4,  -0x1.745d1745d1746p-4, 0x1.3b13b13b13b14p-4,
    -0x1.1111111111111p-4, 0x1.e1e1e1e1e1e1ep-5,  -0x1.af286bca1af28p-5};
// atan(k/4) for k = 0 to 4.
constexpr std::array<double, 5> kAtanQuarters = {0.0, 0x1.f5b75f92c80ddp-3, 0x1.dac670561bb4fp-2,
                                                 0x1.4978fa3269ee1p-1, kQuarterPi};

template <std::size_t N>
double Horner(const std::array<double, N>& terms, double z) {
    double sum = terms[N - 1];
    for (std::size_t i = N - 1; i-- > 0;) sum = sum * z + terms[i];
    return sum;
}

double SinNear(double r) {
    const double z = r * r;
    return r + r * z * Horner(kSinTerms, z);
}

double CosNear(double r) {
    const double z = r * r;
    return 1.0 + z * Horner(kCosTerms, z);
}

// An argument as a whole number of quarter turns, counted modulo 4, and what is left of it.
struct Reduced {
    unsigned quarter;
    double rest;
};

// 32 bits of 2/pi from bit `offset` after the binary point (0 is the first), zeros before it.
std::uint32_t TwoOverPiBits(int offset) {
    const int word = offset >= 0 ? offset / 32 : -1;
    const int shift = offset - 32 * word;
    const auto at = [](int i) -> std::uint64_t {
        return i >= 0 ? kTwoOverPiBits[static_cast<std::size_t>(i)] : 0u;
    };
    const std::uint64_t pair = (at(word) << 32) | at(word + 1);
    return static_cast<std::uint32_t>((pair << shift) >> 32);
}

Reduced ReduceSmall(double x) {
    const double k = std::nearbyint(x * kTwoOverPi);
    const double rest = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
    return {static_cast<unsigned>(static_cast<std::int64_t>(k)) & 3u, rest};
}

// x = m * 2^e (m of 24 bits) times 2/pi, modulo 4, from the 128 bits of 2/pi that matter: those
// above them give multiples of 4, those below them change the rest by less than 2^-100.
Reduced ReduceLarge(float x) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);  // the browser's C++ library has no std::bit_cast
    const std::uint64_t m = (bits & 0x7fffffu) | 0x800000u;
    const int e = static_cast<int>((bits >> 23) & 0xffu) - 150;
    // The bit of 2/pi that m * 2^e moves to the twos' place comes first.
    const int first = e - 2;
    std::array<std::uint64_t, 4> limbs{};  // the product m * window, least significant first
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::uint64_t window = TwoOverPiBits(first + 32 * (3 - static_cast<int>(i)));
        const std::uint64_t product = m * window + carry;
        limbs[i] = product & 0xffffffffu;
        carry = product >> 32;
    }
    // The product is x * 2/pi times 2^126, modulo 2^128: its top two bits count the quarter turns.
    unsigned quarter = static_cast<unsigned>(limbs[3] >> 30);
    std::uint64_t high = ((limbs[3] & 0x3fffffffu) << 32) | limbs[2];
    std::uint64_t low = (limbs[1] << 32) | limbs[0];
    bool negative = false;
    if (high >= (std::uint64_t{1} << 61)) {
        // Past half a quarter turn: the rest counts back from the next one.
        quarter = (quarter + 1) & 3u;
        negative = true;
        high = (std::uint64_t{1} << 62) - high - (low != 0 ? 1u : 0u);
        low = std::uint64_t{0} - low;
    }
    const double fraction = static_cast<double>(high) * 0x1p-62 + static_cast<double>(low) * 0x1p-126;
    return {quarter, (negative ? -fraction : fraction) * kHalfPi};
}

// For finite x >= 0.
Reduced Reduce(float x) {
    return x < kLargeArgument ? ReduceSmall(static_cast<double>(x)) : ReduceLarge(x);
}

// The sine and cosine of a finite x, in double.
void SinCosOf(float x, double& sin, double& cos) {
    const Reduced reduced = Reduce(std::fabs(x));
    const double s = SinNear(reduced.rest);
    const double c = CosNear(reduced.rest);
    switch (reduced.quarter) {
        case 0:
            sin = s;
            cos = c;
            break;
        case 1:
            sin = c;
            cos = -s;
            break;
        case 2:
            sin = -s;
            cos = -c;
            break;
        default:
            sin = -c;
            cos = s;
            break;
    }
    if (std::signbit(x)) sin = -sin;
}

// atan(t) for t in [0, 1]: atan(c) + atan((t - c) / (1 + t c)) with c the nearest quarter.
double AtanUnit(double t) {
    const double k = std::nearbyint(t * 4.0);
    const double c = k * 0.25;
    const double u = (t - c) / (1.0 + t * c);
    const double z = u * u;
    return kAtanQuarters[static_cast<std::size_t>(k)] + (u + u * z * Horner(kAtanTerms, z));
}

// atan2 for finite y and x, not both zero.
double Atan2Of(double y, double x) {
    const double ay = std::fabs(y);
    const double ax = std::fabs(x);
    double angle = ay <= ax ? AtanUnit(ay / ax) : kHalfPi - AtanUnit(ax / ay);
    if (std::signbit(x)) angle = kPi - angle;
    return std::copysign(angle, y);
}

float Signed(double magnitude, float sign) {
    return static_cast<float>(std::copysign(magnitude, static_cast<double>(sign)));
}

}  // namespace

float FloatMath::Sin(float x) {
    float sin = 0.0f;
    float cos = 0.0f;
    SinCos(x, sin, cos);
    return sin;
}

float FloatMath::Cos(float x) {
    float sin = 0.0f;
    float cos = 0.0f;
    SinCos(x, sin, cos);
    return cos;
}

void FloatMath::SinCos(float x, float& sin, float& cos) {
    if (!std::isfinite(x)) {
        sin = cos = std::numeric_limits<float>::quiet_NaN();
        return;
    }
    double s = 0.0;
    double c = 0.0;
    SinCosOf(x, s, c);
    sin = static_cast<float>(s);
    cos = static_cast<float>(c);
}

float FloatMath::Atan2(float y, float x) {
    if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<float>::quiet_NaN();
    if (std::isinf(y)) {
        if (!std::isinf(x)) return Signed(kHalfPi, y);
        return Signed(std::signbit(x) ? kThreeQuarterPi : kQuarterPi, y);
    }
    if (std::isinf(x) || y == 0.0f) return Signed(std::signbit(x) ? kPi : 0.0, y);
    if (x == 0.0f) return Signed(kHalfPi, y);
    return static_cast<float>(Atan2Of(static_cast<double>(y), static_cast<double>(x)));
}

float FloatMath::Acos(float x) {
    if (!(std::fabs(x) <= 1.0f)) return std::numeric_limits<float>::quiet_NaN();
    const double d = static_cast<double>(x);
    // Both factors are exact in double, so the opposite side loses nothing near x = +-1.
    const double opposite = std::sqrt((1.0 - d) * (1.0 + d));
    return static_cast<float>(Atan2Of(opposite, d));
}

float FloatMath::Hypot(float x, float y) {
    if (std::isinf(x) || std::isinf(y)) return std::numeric_limits<float>::infinity();
    if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<float>::quiet_NaN();
    // The squares of floats are exact in double and their sum cannot overflow it.
    const double dx = static_cast<double>(x);
    const double dy = static_cast<double>(y);
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

}  // namespace platform
