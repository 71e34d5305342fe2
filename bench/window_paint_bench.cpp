// Window painting: time per painted frame, repainting every cell against repainting the cells
// that changed since the last paint, for a view standing still and for the frames a held arrow
// gives at 60 paints a second (0.07 rad apart). Twice: the backend's own drawing of cells into
// pixels, and the whole paint through SDL (drawing, texture upload, present) on SDL's dummy
// video driver with the software renderer, a display without a graphics processor (or on the
// display that SDL_VIDEODRIVER names).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/window/window_cells.h"
#include "platform/window/window_view.h"
#include "view_motions.h"

using namespace window;

namespace {

WindowFont& Font() {
    static WindowFont font;
    static const bool opened = [] {
        std::string error;
        return OpenWindowFont(font, error);
    }();
    if (!opened) {
        std::abort();
    }
    return font;
}

void PaintCellsInto(benchmark::State& state, Motion motion, bool everyCell, int width, int height) {
    const std::vector<ScreenBuffer> frames = MakeFrames(motion);
    WindowFont& font = Font();
    CellPainter painter;
    SizeCellPainter(painter, font, CellLayout{0, 0, width, height}, 1);
    PaintCells(painter, font, frames.back().data());
    std::size_t next = 0;
    double changedPixels = 0;
    for (auto _ : state) {
        painter.shownValid = painter.shownValid && !everyCell;
        const PixelRect changed = PaintCells(painter, font, frames[next].data());
        benchmark::DoNotOptimize(painter.pixels.data());
        changedPixels += static_cast<double>(changed.width) * changed.height;
        next = (next + 1) % frames.size();
    }
    state.counters["changed_share"] = changedPixels / (static_cast<double>(width) * height *
                                                       static_cast<double>(state.iterations()));
}

// On SDL's dummy driver with the software renderer, unless SDL_VIDEODRIVER (and
// SDL_RENDER_DRIVER) name a real display to measure on.
WindowView& BenchWindow() {
    static WindowView view;
    static const bool opened = [] {
        const bool keep = false;
        setenv("SDL_VIDEODRIVER", "dummy", keep);
        setenv("SDL_RENDER_DRIVER", "software", keep);
        std::string error;
        view.font = Font();
        return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && OpenWindowView(view, "bench", error);
    }();
    if (!opened) {
        std::abort();
    }
    return view;
}

void PaintWindow(benchmark::State& state, Motion motion, bool everyCell) {
    const std::vector<ScreenBuffer> frames = MakeFrames(motion);
    WindowView& view = BenchWindow();
    PaintView(view, frames.back().data());
    std::size_t next = 0;
    const int presentsBefore = view.presents;
    for (auto _ : state) {
        view.painter.shownValid = view.painter.shownValid && !everyCell;
        PaintView(view, frames[next].data());
        next = (next + 1) % frames.size();
    }
    state.counters["presents_share"] = static_cast<double>(view.presents - presentsBefore) /
                                       static_cast<double>(state.iterations());
    state.SetLabel(std::string(SDL_GetCurrentVideoDriver()) + " " +
                   std::to_string(view.layout.width) + "x" + std::to_string(view.layout.height));
}

}  // namespace

BENCHMARK_CAPTURE(PaintCellsInto, still_960x640, Motion::Still, false, 960, 640);
BENCHMARK_CAPTURE(PaintCellsInto, turn_960x640, Motion::FastTurn, false, 960, 640);
BENCHMARK_CAPTURE(PaintCellsInto, full_960x640, Motion::FastTurn, true, 960, 640);
BENCHMARK_CAPTURE(PaintCellsInto, turn_1920x1280, Motion::FastTurn, false, 1920, 1280);
BENCHMARK_CAPTURE(PaintCellsInto, full_1920x1280, Motion::FastTurn, true, 1920, 1280);
BENCHMARK_CAPTURE(PaintWindow, still, Motion::Still, false);
BENCHMARK_CAPTURE(PaintWindow, turn, Motion::FastTurn, false);
BENCHMARK_CAPTURE(PaintWindow, full, Motion::FastTurn, true);
