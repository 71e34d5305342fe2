#include "render/stop_cells.h"

namespace {

constexpr int kKinds = std::size(kCellKinds);

GLOOMHALL_INLINE_IN_EACH_PATH void BuildStopCellsBody(const LevelMap& map, CastMode mode,
                                                      StopCells& cells) {
    char16_t kindCells[kKinds];
    std::uint8_t kindStops[kKinds];
    for (int kind = 0; kind < kKinds; ++kind) {
        kindCells[kind] = kCellKinds[kind].cell;
        kindStops[kind] = RayStop(kCellKinds[kind], mode);
    }
    const char16_t* source = map.data();
    for (int i = 0; i < kMapCells; ++i) {
        const char16_t cell = source[i];
        std::uint8_t stop = kPassCell;
        for (int kind = 0; kind < kKinds; ++kind) {
            stop |= cell == kindCells[kind] ? kindStops[kind] : std::uint8_t{kPassCell};
        }
        cells[i] = stop;
    }
    for (int i = kMapCells; i < kMapCells + kStopCellsPadding; ++i) {
        cells[i] = kPassCell;
    }
}

}  // namespace

void BuildStopCells(CastPath path, const LevelMap& map, CastMode mode, StopCells& cells) {
#if defined(GLOOMHALL_HAS_AVX2_PATH)
    if (path == CastPath::Avx2) {
        BuildStopCellsAvx2(map, mode, cells);
        return;
    }
#endif
    (void)path;
    BuildStopCellsBody(map, mode, cells);
}

#if defined(GLOOMHALL_HAS_AVX2_PATH)
// The same loop, vectorised by the compiler for AVX2.
__attribute__((target("avx2"))) void BuildStopCellsAvx2(const LevelMap& map, CastMode mode,
                                                        StopCells& cells) {
    BuildStopCellsBody(map, mode, cells);
}
#endif
