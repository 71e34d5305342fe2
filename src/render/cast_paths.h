// The ways of drawing a view: every path gives the same bits; they differ only in speed.
#pragma once

#include <vector>

enum class CastPath {
    Portable,  // plain C++, on any processor
    Avx2,      // eight columns per 256-bit vector (x86-64 processors with AVX2 only)
};

// The AVX2 path is built with GCC and Clang for x86, unless the build leaves it out
// (GLOOMHALL_AVX2=OFF in CMake defines GLOOMHALL_NO_AVX2), as a build for any other processor
// does.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)) && !defined(GLOOMHALL_NO_AVX2)
#define GLOOMHALL_HAS_AVX2_PATH 1
#endif

// For loops written once and compiled for each path: they must be inlined into each.
#if defined(__GNUC__)
#define GLOOMHALL_INLINE_IN_EACH_PATH [[gnu::always_inline]] inline
#else
#define GLOOMHALL_INLINE_IN_EACH_PATH inline
#endif

// "portable" or "avx2", for reports and test names.
const char* CastPathName(CastPath path);

// The paths this processor can run, portable first.
std::vector<CastPath> AvailableCastPaths();
// The fastest of them, decided once when first asked.
CastPath FastestCastPath();
