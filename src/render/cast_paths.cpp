#include "render/cast_paths.h"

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

// As for AVX2, the runtime's check asks the operating system too: GCC's (libgcc's
// get_available_features, read in GCC 12) counts AVX-512 only where XCR0 enables the XMM, YMM,
// opmask and both ZMM states (mask 0xE6).
bool ProcessorHasAvx512() {
#if defined(GLOOMHALL_HAS_AVX512_PATH)
    __builtin_cpu_init();
    return ProcessorHasAvx2() && __builtin_cpu_supports("avx512f") &&
           __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq") &&
           __builtin_cpu_supports("avx512vl");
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
