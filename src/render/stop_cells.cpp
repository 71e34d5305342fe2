#include "render/stop_cells.h"

namespace {

constexpr int kKinds = std::size(kCellKinds);

// The stop byte of one map character.
GLOOMHALL_INLINE_IN_EACH_PATH std::uint8_t StopOf(char16_t cell,
                                                  const char16_t (&kindCells)[kKinds],
                                                  const std::uint8_t (&kindStops)[kKinds]) {
    std::uint8_t stop = kPassCell;
    for (int kind = 0; kind < kKinds; ++kind) {
        stop |= cell == kindCells[kind] ? kindStops[kind] : std::uint8_t{kPassCell};
    }
    return stop;
}

// Each row but the last is read a whole stride wide, which vectorises without remainder: the
// cells past its end are the next row's first, and are then set to pass. The last row, which
// has no next row, is read as wide as the map.
GLOOMHALL_INLINE_IN_EACH_PATH void BuildStopCellsBody(const LevelMap& map, CastMode mode,
                                                      StopCells& cells) {
    char16_t kindCells[kKinds];
    std::uint8_t kindStops[kKinds];
    for (int kind = 0; kind < kKinds; ++kind) {
        kindCells[kind] = kCellKinds[kind].cell;
        kindStops[kind] = RayStop(kCellKinds[kind], mode);
    }
    for (int y = 0; y + 1 < kMapRows; ++y) {
        const char16_t* source = &map[y * kMapColumns];
        std::uint8_t* row = &cells[StopCellIndex(0, y)];
        for (int x = 0; x < kStopCellsStride; ++x) {
            row[x] = StopOf(source[x], kindCells, kindStops);
        }
        for (int x = kMapColumns; x < kStopCellsStride; ++x) {
            row[x] = kPassCell;
        }
    }
    const char16_t* source = &map[(kMapRows - 1) * kMapColumns];
    std::uint8_t* row = &cells[StopCellIndex(0, kMapRows - 1)];
    for (int x = 0; x < kMapColumns; ++x) {
        row[x] = StopOf(source[x], kindCells, kindStops);
    }
    for (int i = StopCellIndex(kMapColumns, kMapRows - 1); i < static_cast<int>(cells.size());
         ++i) {
        cells[i] = kPassCell;
    }
}

}  // namespace

void BuildStopCells(CastPath path, const LevelMap& map, CastMode mode, StopCells& cells) {
#if defined(GLOOMHALL_HAS_AVX512_PATH)
    if (path == CastPath::Avx512) {
        BuildStopCellsAvx512(map, mode, cells);
        return;
    }
#endif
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

#if defined(GLOOMHALL_HAS_AVX512_PATH)
// And for AVX-512.
GLOOMHALL_AVX512_TARGET void BuildStopCellsAvx512(const LevelMap& map, CastMode mode,
                                                  StopCells& cells) {
    BuildStopCellsBody(map, mode, cells);
}
#endif
