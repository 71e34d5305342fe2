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

}  // namespace

const char* CastPathName(CastPath path) {
    return path == CastPath::Avx2 ? "avx2" : "portable";
}

std::vector<CastPath> AvailableCastPaths() {
    std::vector<CastPath> paths{CastPath::Portable};
    if (ProcessorHasAvx2()) {
        paths.push_back(CastPath::Avx2);
    }
    return paths;
}

CastPath FastestCastPath() {
    static const CastPath fastest = AvailableCastPaths().back();
    return fastest;
}
