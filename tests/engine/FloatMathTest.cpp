// The game's own sines, arc tangents and lengths: each result must be the exact value rounded
// to the nearest float, checked against the x87's long double functions (64 significant bits,
// so the float nearest to their answer is the correctly rounded one except within about 2^-63
// of a halfway point), across every magnitude a float can have and densely where the game turns
// its cup and toppings; and the C library's answers at zeros, infinities and NaNs.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>

#include "platform/host/FloatMath.h"

namespace {

using platform::FloatMath;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kPi = 0x1.921fb6p+1f;  // pi rounded to float
constexpr float kHalfPi = 0x1.921fb6p+0f;

float FromBits(std::uint32_t bits) {
    float x = 0.0f;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// `ours` is `exact` rounded to the nearest float, or, where `exact` lies within 2^-48 of halfway
// between two floats (the promise's slack), the float on its other side.
::testing::AssertionResult RoundsCorrectly(float ours, long double exact) {
    if (std::isnan(exact)) {
        if (std::isnan(ours)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "gave " << ours << " where there is no number";
    }
    const auto nearest = static_cast<float>(exact);
    if (ours == nearest && std::signbit(ours) == std::signbit(nearest)) return ::testing::AssertionSuccess();
    const float other = std::nextafter(nearest, exact > static_cast<long double>(nearest) ? kInf : -kInf);
    const long double halfway = (static_cast<long double>(nearest) + static_cast<long double>(other)) / 2.0L;
    if (ours == other && std::fabs(exact - halfway) <= std::fabs(exact) * 0x1p-48L)
        return ::testing::AssertionSuccess();
    char text[128];
    std::snprintf(text, sizeof text, "gave %a where the nearest float is %a (exact %La)",
                  static_cast<double>(ours), static_cast<double>(nearest), exact);
    return ::testing::AssertionFailure() << text;
}

// Every `stride`-th float from bit pattern `first` up to `last`, through `check`, which stops the
// sweep at its first failure.
void Sweep(std::uint32_t first, std::uint32_t last, std::uint32_t stride,
           const std::function<::testing::AssertionResult(float)>& check) {
    for (std::uint64_t bits = first; bits <= last; bits += stride) {
        const float x = FromBits(static_cast<std::uint32_t>(bits));
        const ::testing::AssertionResult result = check(x);
        ASSERT_TRUE(result) << "at " << std::hexfloat << x;
    }
}

// Pairs of finite floats of both signs and every ratio of magnitudes: x swept, y from a
// scrambled bit pattern of it.
void SweepPairs(const std::function<::testing::AssertionResult(float, float)>& check) {
    Sweep(0x00000001u, 0xfffffff0u, 8191, [&check](float x) {
        const float y = FromBits(std::bit_cast<std::uint32_t>(x) * 2654435761u);
        if (!std::isfinite(y) || !std::isfinite(x)) return ::testing::AssertionSuccess();
        auto result = check(x, y);
        return result ? result : result << " for y = " << y;
    });
}

::testing::AssertionResult SinAndCosRoundCorrectly(float x) {
    const long double lx = x;
    if (auto sin = RoundsCorrectly(FloatMath::Sin(x), std::sin(lx)); !sin) return sin << " for the sine";
    if (auto cos = RoundsCorrectly(FloatMath::Cos(x), std::cos(lx)); !cos) return cos << " for the cosine";
    float sin = 0.0f;
    float cos = 0.0f;
    FloatMath::SinCos(x, sin, cos);
    if (sin != FloatMath::Sin(x) || cos != FloatMath::Cos(x))
        return ::testing::AssertionFailure() << "SinCos disagrees with Sin and Cos";
    return ::testing::AssertionSuccess();
}

TEST(FloatMathTest, SinAndCosAreCorrectlyRoundedAtEveryMagnitude) {
    // Positive and negative, from the smallest subnormal to the largest float, through both ways
    // of counting off quarter turns (below and above 2^19).
    Sweep(0x00000001u, 0x7f7fffffu, 4099, SinAndCosRoundCorrectly);
    Sweep(0x80000001u, 0xff7fffffu, 4111, SinAndCosRoundCorrectly);
    // Densely over the angles the game turns things by, a few turns either way.
    Sweep(0x3c000000u, 0x41c90fdbu, 509, SinAndCosRoundCorrectly);
    for (const float x : {0x1p19f, 0x1.fffffep18f, kHalfPi, std::nextafter(kHalfPi, 0.0f), kPi,
                          0x1.2d97c8p+2f, 0x1.921fb6p+3f, 0x1.921fb6p+100f, std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::denorm_min()})
        EXPECT_TRUE(SinAndCosRoundCorrectly(x)) << std::hexfloat << x;
}

TEST(FloatMathTest, SinAndCosOfZerosInfinitiesAndNaNsAreTheCLibrarys) {
    EXPECT_EQ(FloatMath::Sin(0.0f), 0.0f);
    EXPECT_FALSE(std::signbit(FloatMath::Sin(0.0f)));
    EXPECT_TRUE(std::signbit(FloatMath::Sin(-0.0f))) << "the sine keeps the zero's sign";
    EXPECT_EQ(FloatMath::Cos(-0.0f), 1.0f);
    for (const float x : {kInf, -kInf, kNaN}) {
        EXPECT_TRUE(std::isnan(FloatMath::Sin(x))) << x;
        EXPECT_TRUE(std::isnan(FloatMath::Cos(x))) << x;
    }
}

TEST(FloatMathTest, Atan2IsCorrectlyRoundedInEveryQuadrant) {
    SweepPairs([](float x, float y) {
        return RoundsCorrectly(FloatMath::Atan2(y, x), std::atan2(static_cast<long double>(y), x));
    });
    // The directions of the cup's walls and of rotations read back from the physics.
    for (const auto& [y, x] :
         {std::pair{0x1.5p-4f, 0x1.fe0p-1f}, std::pair{0.6f, 14.0f}, std::pair{-1.0f, -1.0f},
          std::pair{1e-30f, -1.0f}, std::pair{1.0f, 1e-30f}, std::pair{0.70710677f, 0.70710677f}})
        EXPECT_TRUE(RoundsCorrectly(FloatMath::Atan2(y, x), std::atan2(static_cast<long double>(y), x)))
            << y << ", " << x;
}

TEST(FloatMathTest, Atan2AtZerosAndInfinitiesIsTheCLibrarys) {
    struct Case {
        float y;
        float x;
        float angle;
    };
    const float quarter = 0x1.921fb6p-1f;
    const float threeQuarters = 0x1.2d97c8p+1f;
    for (const Case& c : {Case{0.0f, 1.0f, 0.0f},           Case{-0.0f, 1.0f, -0.0f},
                          Case{0.0f, 0.0f, 0.0f},           Case{-0.0f, 0.0f, -0.0f},
                          Case{0.0f, -0.0f, kPi},           Case{-0.0f, -0.0f, -kPi},
                          Case{0.0f, -1.0f, kPi},           Case{-0.0f, -1.0f, -kPi},
                          Case{1.0f, 0.0f, kHalfPi},        Case{-1.0f, -0.0f, -kHalfPi},
                          Case{kInf, 5.0f, kHalfPi},        Case{-kInf, -5.0f, -kHalfPi},
                          Case{kInf, kInf, quarter},        Case{-kInf, kInf, -quarter},
                          Case{kInf, -kInf, threeQuarters}, Case{-kInf, -kInf, -threeQuarters},
                          Case{3.0f, kInf, 0.0f},           Case{-3.0f, kInf, -0.0f},
                          Case{3.0f, -kInf, kPi},           Case{-3.0f, -kInf, -kPi}}) {
        const float angle = FloatMath::Atan2(c.y, c.x);
        EXPECT_EQ(angle, c.angle) << c.y << ", " << c.x;
        EXPECT_EQ(std::signbit(angle), std::signbit(c.angle)) << c.y << ", " << c.x;
    }
    EXPECT_TRUE(std::isnan(FloatMath::Atan2(kNaN, 1.0f)));
    EXPECT_TRUE(std::isnan(FloatMath::Atan2(1.0f, kNaN)));
}

TEST(FloatMathTest, AcosIsCorrectlyRoundedOnItsDomainAndNotANumberOutside) {
    const auto check = [](float x) {
        return RoundsCorrectly(FloatMath::Acos(x), std::acos(static_cast<long double>(x)));
    };
    Sweep(0x00000000u, 0x3f800000u, 1031, check);
    Sweep(0x80000000u, 0xbf800000u, 1033, check);
    // Near the ends the angle comes from a difference that must not lose its digits.
    for (const float x :
         {1.0f, -1.0f, std::nextafter(1.0f, 0.0f), std::nextafter(-1.0f, 0.0f), 0.9995f, 0.0f})
        EXPECT_TRUE(check(x)) << std::hexfloat << x;
    EXPECT_EQ(FloatMath::Acos(1.0f), 0.0f);
    EXPECT_EQ(FloatMath::Acos(-1.0f), kPi);
    for (const float x : {std::nextafter(1.0f, 2.0f), -2.0f, kInf, -kInf, kNaN})
        EXPECT_TRUE(std::isnan(FloatMath::Acos(x))) << x;
}

TEST(FloatMathTest, HypotIsCorrectlyRoundedWithoutOverflowing) {
    SweepPairs([](float x, float y) {
        return RoundsCorrectly(FloatMath::Hypot(x, y), std::hypot(static_cast<long double>(x), y));
    });
    EXPECT_EQ(FloatMath::Hypot(3.0f, -4.0f), 5.0f);
    EXPECT_EQ(FloatMath::Hypot(0x1p100f, 0x1p100f), 0x1.6a09e6p+100f) << "squares beyond a float's range";
    EXPECT_EQ(FloatMath::Hypot(std::numeric_limits<float>::max(), std::numeric_limits<float>::max()), kInf);
    const float tiny = std::numeric_limits<float>::denorm_min();
    EXPECT_EQ(FloatMath::Hypot(tiny, tiny), tiny) << "sqrt(2) of the smallest subnormal rounds to it";
    EXPECT_EQ(FloatMath::Hypot(kNaN, -kInf), kInf) << "an infinite side wins over a NaN";
    EXPECT_TRUE(std::isnan(FloatMath::Hypot(kNaN, 1.0f)));
}

}  // namespace
