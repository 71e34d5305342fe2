// Single-precision geometry with portable results.
//
// The float overloads of the C library (sinf, std::sin(float), ...) differ between C libraries
// by an ulp, which would change frames. Every elementary function is evaluated in double on
// the widened argument and rounded back to float, which every platform we build for does alike.
#pragma once

#include <climits>
#include <cmath>

inline float Sine(float x) {
    return static_cast<float>(std::sin(static_cast<double>(x)));
}
inline float Cosine(float x) {
    return static_cast<float>(std::cos(static_cast<double>(x)));
}
inline float ArcCosine(float x) {
    return static_cast<float>(std::acos(static_cast<double>(x)));
}
inline float SquareRoot(float x) {
    return static_cast<float>(std::sqrt(static_cast<double>(x)));
}

// Conversion of a float to a 32-bit signed integer by truncation toward zero. A value that has
// no such integer (NaN, or out of range) gives INT_MIN, as the x86 conversion instruction
// does, instead of undefined behaviour; callers treat it as far outside any grid.
inline int TruncateToInt(float value) {
    // The floats that truncate into the int range: from -2^31 itself (the next float below lies
    // 256 lower) up to, not including, 2^31.
    constexpr float kTwoTo31 = 2147483648.0f;
    if (!(value >= -kTwoTo31 && value < kTwoTo31)) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}
