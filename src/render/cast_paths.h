// The ways of drawing a view: every path gives the same bits; they differ only in speed.
#pragma once

#include <vector>

enum class CastPath {
    Portable,  // plain C++, on any processor
    Avx2,      // eight columns per 256-bit vector (x86-64 processors with AVX2 only)
    Avx512,    // sixteen columns per 512-bit vector (x86-64 processors with AVX-512 F, BW, DQ, VL)
};

// The AVX2 path is built with GCC and Clang for x86, unless the build leaves it out
// (GLOOMHALL_AVX2=OFF in CMake defines GLOOMHALL_NO_AVX2), as a build for any other processor
// does.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)) && !defined(GLOOMHALL_NO_AVX2)
#define GLOOMHALL_HAS_AVX2_PATH 1
#endif

// The AVX-512 path is built beside the AVX2 path (GLOOMHALL_AVX2=OFF leaves out both), and not
// for Windows: mingw-w64's GCC aligns the stack to 16 bytes only, where a 64-byte vector spilled
// with an aligned move would fault, and the Windows tests under wine could not try it.
#if defined(GLOOMHALL_HAS_AVX2_PATH) && !defined(_WIN32)
#define GLOOMHALL_HAS_AVX512_PATH 1
#define GLOOMHALL_AVX512_TARGET __attribute__((target("avx2,avx512f,avx512bw,avx512dq,avx512vl")))
#endif

// For loops written once and compiled for each path: they must be inlined into each.
#if defined(__GNUC__)
#define GLOOMHALL_INLINE_IN_EACH_PATH [[gnu::always_inline]] inline
#else
#define GLOOMHALL_INLINE_IN_EACH_PATH inline
#endif

// "portable", "avx2" or "avx512", for reports and test names.
const char* CastPathName(CastPath path);

// The paths this build holds, portable first, whether or not this processor can run them.
std::vector<CastPath> BuiltCastPaths();
// Whether this processor, and its operating system, can run `path`.
bool ProcessorRuns(CastPath path);
// The built paths this processor can run, portable first.
std::vector<CastPath> AvailableCastPaths();
// The fastest of them, decided once when first asked.
CastPath FastestCastPath();
