// How: the angle, widened to double, is reduced by a whole multiple of pi/2, and sine and cosine
// of the rest are evaluated by polynomials in double, a few ulps of double from the exact values.
// That rounds to the same float as the C library's result, unless the exact value lies very near
// the midpoint between two floats: such lanes, like angles beyond kLaneAngleBound, are handed to
// the scalar call itself. The long tests compare every float up to the bound, both signs.
#include "render/lane_sine_cosine.h"

#include <cmath>
#include <cstdint>

#include "render/bit_cast.h"
#include "render/exact_math.h"

namespace {

constexpr double kTwoOverPi = 0.63661977236758134308;
// Adding this rounds a double below 2^51 to a whole number, which then stands in the low bits.
constexpr double kRoundingShift = 0x1.8p52;
// pi/2 in three parts. The first two have 31 significant bits, so that their products with a
// multiple below 2^20 are exact, and so is the angle minus the first product.
constexpr double kHalfPi1 = 0x1.921fb544p0;
constexpr double kHalfPi2 = 0x1.0b4611a4p-34;
constexpr double kHalfPi3 = 0x1.13198a2e03707p-65;

// 1 / n!, correctly rounded (n! itself is exact in double up to n = 18).
constexpr double InverseFactorial(int n) {
    double factorial = 1.0;
    for (int i = 2; i <= n; ++i) {
        factorial *= i;
    }
    return 1.0 / factorial;
}

// The Taylor series of sine to r^15 and of cosine to r^16, for |r| <= pi/4, where the first
// term left out is below 2^-53 of the value:
// sin r = r + r z (s3 + z (s5 + ... + z s15)) and cos r = (1 - z / 2) + z z (c4 + ... + z c16),
// with z = r r.
constexpr int kTerms = 7;
constexpr double kSineCoefficients[kTerms] = {
    -InverseFactorial(3),  InverseFactorial(5),  -InverseFactorial(7), InverseFactorial(9),
    -InverseFactorial(11), InverseFactorial(13), -InverseFactorial(15)};
constexpr double kCosineCoefficients[kTerms] = {
    InverseFactorial(4),  -InverseFactorial(6),  InverseFactorial(8), -InverseFactorial(10),
    InverseFactorial(12), -InverseFactorial(14), InverseFactorial(16)};

// The low 29 bits of a double are those that rounding to float drops: at 2^28 the value lies on
// the midpoint between two floats. The polynomials stay within a few ulps of double of the exact
// values (2 ulps from glibc's results for every float up to 2^20), glibc within 1 ulp: the
// window leaves room for a C library a thousand times less precise. (The Windows runtime under
// wine is less precise still for angles beyond the lanes' bound.)
constexpr std::uint64_t kDroppedBits = 0x1FFFFFFF;
constexpr std::uint64_t kMidpoint = 0x10000000;
constexpr std::uint64_t kMidpointWindow = 0x1000;

constexpr std::uint64_t kSignBit = 0x8000000000000000u;

// The loops below are written with whole-word integer arithmetic rather than comparisons and
// branches, which compilers vectorise for any x86-64 processor; they are compiled twice, once
// for each path.

GLOOMHALL_INLINE_IN_EACH_PATH std::uint64_t Bits(double value) {
    return BitCast<std::uint64_t>(value);
}

GLOOMHALL_INLINE_IN_EACH_PATH double FromBits(std::uint64_t bits) {
    return BitCast<double>(bits);
}

// 1 when `bits` (below 2^63) exceeds `limit`, else 0.
GLOOMHALL_INLINE_IN_EACH_PATH std::uint64_t Exceeds(std::uint64_t bits, std::uint64_t limit) {
    return (limit - bits) >> 63;
}

// 1 when `value` lies within the window around a midpoint between two floats, else 0.
GLOOMHALL_INLINE_IN_EACH_PATH std::uint64_t NearMidpoint(double value) {
    const std::uint64_t dropped = Bits(value) & kDroppedBits;
    return 1 - (Exceeds(kMidpoint - kMidpointWindow, dropped) |
                Exceeds(dropped, kMidpoint + kMidpointWindow));
}

GLOOMHALL_INLINE_IN_EACH_PATH double Polynomial(const double (&coefficients)[kTerms], double z) {
    double sum = coefficients[kTerms - 1];
    for (int i = kTerms - 2; i >= 0; --i) {
        sum = coefficients[i] + z * sum;
    }
    return sum;
}

// The magnitude is reduced to r = |x| - k pi/2; the quadrant k mod 4 picks the function of r and
// its sign, and sine takes the angle's own sign. Returns 1 for a lane that must go to the scalar
// call, else 0.
GLOOMHALL_INLINE_IN_EACH_PATH std::uint64_t SineCosineInLane(float angle, float& sine,
                                                             float& cosine) {
    const double x = angle;
    const double magnitude = std::fabs(x);
    const double shifted = magnitude * kTwoOverPi + kRoundingShift;
    const double k = shifted - kRoundingShift;
    const std::uint64_t quadrant = Bits(shifted);
    const double r = ((magnitude - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
    const double z = r * r;
    const std::uint64_t sineOfR = Bits(r + (r * z) * Polynomial(kSineCoefficients, z));
    const std::uint64_t cosineOfR =
        Bits((1.0 - 0.5 * z) + (z * z) * Polynomial(kCosineCoefficients, z));
    const std::uint64_t odd = 0 - (quadrant & 1);  // all ones in quadrants 1 and 3
    const std::uint64_t sineSign = ((quadrant & 2) << 62) ^ (Bits(x) & kSignBit);
    const std::uint64_t cosineSign = ((quadrant + 1) & 2) << 62;
    const double sineInDouble = FromBits(((cosineOfR & odd) | (sineOfR & ~odd)) ^ sineSign);
    const double cosineInDouble = FromBits(((sineOfR & odd) | (cosineOfR & ~odd)) ^ cosineSign);
    sine = static_cast<float>(sineInDouble);
    cosine = static_cast<float>(cosineInDouble);
    // NaN's bits exceed the bound's as well.
    return Exceeds(Bits(magnitude), Bits(static_cast<double>(kLaneAngleBound))) |
           NearMidpoint(sineInDouble) | NearMidpoint(cosineInDouble);
}

constexpr int kChunk = 64;

GLOOMHALL_INLINE_IN_EACH_PATH void LaneSineCosineBody(const float* angles, int count, float* sines,
                                                      float* cosines) {
    for (int first = 0; first < count; first += kChunk) {
        const int lanes = count - first < kChunk ? count - first : kChunk;
        std::uint64_t scalar[kChunk];
        std::uint64_t anyScalar = 0;
        for (int lane = 0; lane < lanes; ++lane) {
            scalar[lane] =
                SineCosineInLane(angles[first + lane], sines[first + lane], cosines[first + lane]);
            anyScalar |= scalar[lane];
        }
        for (int lane = 0; anyScalar != 0 && lane < lanes; ++lane) {
            if (scalar[lane] != 0) {
                sines[first + lane] = Sine(angles[first + lane]);
                cosines[first + lane] = Cosine(angles[first + lane]);
            }
        }
    }
}

}  // namespace

void LaneSineCosine(CastPath path, const float* angles, int count, float* sines, float* cosines) {
#if defined(GLOOMHALL_HAS_AVX512_PATH)
    if (path == CastPath::Avx512) {
        LaneSineCosineAvx512(angles, count, sines, cosines);
        return;
    }
#endif
#if defined(GLOOMHALL_HAS_AVX2_PATH)
    if (path == CastPath::Avx2) {
        LaneSineCosineAvx2(angles, count, sines, cosines);
        return;
    }
#endif
    (void)path;
    LaneSineCosineBody(angles, count, sines, cosines);
}

#if defined(GLOOMHALL_HAS_AVX2_PATH)
// The same loops, vectorised by the compiler for AVX2.
__attribute__((target("avx2"))) void LaneSineCosineAvx2(const float* angles, int count,
                                                        float* sines, float* cosines) {
    LaneSineCosineBody(angles, count, sines, cosines);
}
#endif

#if defined(GLOOMHALL_HAS_AVX512_PATH)
// And for AVX-512.
GLOOMHALL_AVX512_TARGET void LaneSineCosineAvx512(const float* angles, int count, float* sines,
                                                  float* cosines) {
    LaneSineCosineBody(angles, count, sines, cosines);
}
#endif
