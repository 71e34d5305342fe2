// What the page's script calls, on the page's thread: keys and visibility in, the painted
// canvas pixels, the title, sound requests and the game's end out. Every call returns at once;
// the handover's lock is held only to copy.
#include <emscripten/emscripten.h>

#include <cstdint>

#include "flow/game_sounds.h"
#include "platform/cells/cell_layout.h"
#include "platform/web/page_handover.h"

using namespace web;

namespace {

// The page draws a character of its monospace font into `out` (width x height coverage bytes,
// centred), with its own canvas: see gloomhall-page.js.
EM_JS(void, DrawPageGlyph, (int character, int width, int height, std::uint8_t* out),
      { HEAPU8.set(Module.gloomhallGlyphCoverage(character, width, height), out); });

cells::GlyphCoverage PageGlyphs() {
    return [](char16_t character, int width, int height) {
        std::vector<std::uint8_t> coverage(static_cast<std::size_t>(width) * height);
        DrawPageGlyph(character, width, height, coverage.data());
        return coverage;
    };
}

}  // namespace

extern "C" {

// A key's action (KeyAction's values: 0 press, 1 down again by autorepeat, 2 release).
EMSCRIPTEN_KEEPALIVE void gloomhall_key(int virtualKey, int action) {
    PassKeyEvent(Backend(), {false, virtualKey, static_cast<KeyAction>(action)});
}

// Every key up: the page lost the focus or was hidden.
EMSCRIPTEN_KEEPALIVE void gloomhall_release_keys() {
    PassKeyEvent(Backend(), {true, 0, KeyAction::Release});
}

EMSCRIPTEN_KEEPALIVE void gloomhall_set_hidden(int hidden) {
    SetPageHidden(Backend(), hidden != 0);
}

// Lays the grid out on a display of `width` x `height` device pixels with cells `cellAspect`
// wide (the page's font's), shades' dots `patternUnit` pixels; everything is drawn again.
EMSCRIPTEN_KEEPALIVE void gloomhall_size(int width, int height, double cellAspect,
                                         int patternUnit) {
    PageSide& page = Backend().page;
    cells::CellLayout layout = cells::LayOutGrid(width, height, cellAspect);
    layout.originX = 0;  // the canvas is the grid: the page centres the canvas
    layout.originY = 0;
    cells::SizeCellPainter(page.painter, layout, patternUnit);
}

EMSCRIPTEN_KEEPALIVE int gloomhall_grid_width() {
    return Backend().page.painter.layout.width;
}

EMSCRIPTEN_KEEPALIVE int gloomhall_grid_height() {
    return Backend().page.painter.layout.height;
}

// Paints the newest cells; returns the number of pixel rows changed from the first changed row
// (gloomhall_changed_top), 0 if none did. The pixels: gloomhall_pixels, one 32-bit value each,
// whose bytes in memory are red, green, blue and alpha for every grey the painter draws.
EMSCRIPTEN_KEEPALIVE int gloomhall_paint() {
    WebBackend& backend = Backend();
    TakeFreshCells(backend);
    backend.page.changed =
        cells::PaintCells(backend.page.painter, PageGlyphs(), backend.page.cells.data());
    return backend.page.changed.height;
}

EMSCRIPTEN_KEEPALIVE int gloomhall_changed_top() {
    return Backend().page.changed.y;
}

EMSCRIPTEN_KEEPALIVE const std::uint32_t* gloomhall_pixels() {
    return Backend().page.painter.pixels.data();
}

EMSCRIPTEN_KEEPALIVE char16_t* gloomhall_reference_cells() {
    return Backend().page.referenceCells.data();
}

// Draws gloomhall_reference_cells as the canvas would show them, into pixels of their own (laid
// out here, when a check asks, so that a page that is only played keeps one grid of pixels).
EMSCRIPTEN_KEEPALIVE const std::uint32_t* gloomhall_paint_reference() {
    PageSide& page = Backend().page;
    cells::SizeCellPainter(page.reference, page.painter.layout, page.painter.patternUnit);
    cells::PaintCells(page.reference, PageGlyphs(), page.referenceCells.data());
    return page.reference.pixels.data();
}

// The newest title (zero-terminated UTF-16) if it changed since the last call, else null.
EMSCRIPTEN_KEEPALIVE const char16_t* gloomhall_take_title() {
    WebBackend& backend = Backend();
    return TakeFreshTitle(backend) ? backend.page.title.c_str() : nullptr;
}

// The sounds asked for since the last call: their number, then each one's path and loop flag.
EMSCRIPTEN_KEEPALIVE int gloomhall_take_sounds() {
    WebBackend& backend = Backend();
    TakeSoundRequests(backend);
    return static_cast<int>(backend.page.sounds.size());
}

EMSCRIPTEN_KEEPALIVE const char* gloomhall_sound_path(int index) {
    return Backend().page.sounds.at(static_cast<std::size_t>(index)).path.c_str();
}

EMSCRIPTEN_KEEPALIVE int gloomhall_sound_loops(int index) {
    return Backend().page.sounds.at(static_cast<std::size_t>(index)).loop ? 1 : 0;
}

// The game's sound files, for the page to load before they are asked for.
EMSCRIPTEN_KEEPALIVE int gloomhall_game_sound_count() {
    return static_cast<int>(kGameSounds.size());
}

EMSCRIPTEN_KEEPALIVE const char16_t* gloomhall_game_sound(int index) {
    return kGameSounds.at(static_cast<std::size_t>(index));
}

// The status the game ended with, once; -1 while it runs.
EMSCRIPTEN_KEEPALIVE int gloomhall_take_end() {
    return TakeEnd(Backend()).value_or(-1);
}

}  // extern "C"
