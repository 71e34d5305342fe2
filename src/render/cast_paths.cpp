#include "render/cast_paths.h"

#if defined(GLOOMHALL_HAS_AVX512_PATH)
#include <cpuid.h>

#include <cstdint>
#endif

namespace {

// The check includes the operating system's support for the vector registers. It may run
// before the runtime's own start-up code has looked at the processor (from a static
// initialiser), hence the explicit start.
bool ProcessorHasAvx2() {
#if defined(GLOOMHALL_HAS_AVX2_PATH)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

#if defined(GLOOMHALL_HAS_AVX512_PATH)
// Whether the operating system saves the AVX-512 registers on a context switch: the XMM, YMM,
// opmask and both halves of the ZMM state enabled in XCR0. GCC's own check does look at XCR0
// too, but asking here keeps the path correct whatever the runtime's version does.
bool OperatingSystemSavesAvx512State() {
    constexpr std::uint32_t kAvx512State = 0xE6;  // bits 1, 2, 5, 6 and 7 of XCR0
    unsigned eax = 0;
    unsigned ebx = 0;
    unsigned ecx = 0;
    unsigned edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0 || (ecx & bit_OSXSAVE) == 0) {
        return false;
    }
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (low & kAvx512State) == kAvx512State;
}
#endif

bool ProcessorHasAvx512() {
#if defined(GLOOMHALL_HAS_AVX512_PATH)
    __builtin_cpu_init();
    return ProcessorHasAvx2() && __builtin_cpu_supports("avx512f") &&
           __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq") &&
           __builtin_cpu_supports("avx512vl") && OperatingSystemSavesAvx512State();
#else
    return false;
#endif
}

}  // namespace

const char* CastPathName(CastPath path) {
    switch (path) {
        case CastPath::Avx2:
            return "avx2";
        case CastPath::Avx512:
            return "avx512";
        case CastPath::Portable:
            break;
    }
    return "portable";
}

std::vector<CastPath> BuiltCastPaths() {
    std::vector<CastPath> paths{CastPath::Portable};
#if defined(GLOOMHALL_HAS_AVX2_PATH)
    paths.push_back(CastPath::Avx2);
#endif
#if defined(GLOOMHALL_HAS_AVX512_PATH)
    paths.push_back(CastPath::Avx512);
#endif
    return paths;
}

bool ProcessorRuns(CastPath path) {
    switch (path) {
        case CastPath::Avx2:
            return ProcessorHasAvx2();
        case CastPath::Avx512:
            return ProcessorHasAvx512();
        case CastPath::Portable:
            break;
    }
    return true;
}

std::vector<CastPath> AvailableCastPaths() {
    std::vector<CastPath> paths;
    for (const CastPath path : BuiltCastPaths()) {
        if (ProcessorRuns(path)) {
            paths.push_back(path);
        }
    }
    return paths;
}

CastPath FastestCastPath() {
    static const CastPath fastest = AvailableCastPaths().back();
    return fastest;
}
