// Sine and cosine of many angles at once, each bit for bit as Sine and Cosine (exact_math.h)
// give it: the double-precision function of the widened angle, rounded to float.
#pragma once

#include "render/cast_paths.h"

// Angles up to this magnitude are worked out in lanes; larger ones (a heading that has turned
// for a day and a half) and NaN go to the scalar call. Up to here the C libraries' own results
// round to the lanes' floats (glibc's for every float up to 2^20; the Windows runtime under
// wine reduces larger angles less precisely, and differs first at 875467.625).
inline constexpr float kLaneAngleBound = 0x1p19f;

// sines[i] = Sine(angles[i]) and cosines[i] = Cosine(angles[i]) for i in 0..count-1, with the
// loops compiled for `path`.
void LaneSineCosine(CastPath path, const float* angles, int count, float* sines, float* cosines);

#if defined(GLOOMHALL_HAS_AVX2_PATH)
void LaneSineCosineAvx2(const float* angles, int count, float* sines, float* cosines);
#endif
#if defined(GLOOMHALL_HAS_AVX512_PATH)
void LaneSineCosineAvx512(const float* angles, int count, float* sines, float* cosines);
#endif
