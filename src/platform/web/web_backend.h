// The browser platform's state, shared by its files. The game runs on a thread of its own (the
// program's main, proxied to a pthread) and the page's thread paints and takes keys; each side
// owns its part, and they meet only in the handover, under its lock, which either side holds
// only to copy a few values: the page's thread must never wait long.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/cells/cell_painter.h"
#include "platform/game_side.h"

namespace web {

// A sound the game asked for, in the page's terms.
struct SoundRequest {
    std::string path;  // relative to the page, as to the working directory elsewhere
    bool loop;
};

struct Handover {
    std::mutex lock;
    std::condition_variable shown;  // the page is visible again
    KeyMailbox keys;                // page to game
    ScreenCells cells{};            // game to page: the newest cells to show
    bool cellsFresh = false;
    std::u16string title;  // game to page
    bool titleFresh = false;
    std::vector<SoundRequest> sounds;  // game to page, in the order asked
    std::optional<int> endCode;        // game to page: the game ended with this status
    std::atomic<bool> hidden{false};   // page to game: wait until shown
};

// The page's side, touched only by the page's thread.
struct PageSide {
    cells::CellPainter painter;
    cells::CellPainter reference;  // draws cells for the page's checks, never shown
    ScreenCells referenceCells{};  // what a check asks it to draw (UTF-16 code units)
    cells::PixelRect changed;      // of the last paint
    ScreenCells cells = ConsoleModel::BlankScreenCells();  // what the canvas is to show
    std::u16string title;
    std::vector<SoundRequest> sounds;
};

struct WebBackend {
    PageSide page;
    Handover handover;
    GameSide game;
};

// The process's one backend, never destroyed.
WebBackend& Backend();

// A fresh game side and handover for a game (re)started on the page.
void ResetForNewGame(WebBackend& backend);

}  // namespace web
