// The window platform's state, shared by its files. The game runs on a thread of its own and
// the window on the process's main thread (windowing systems such as macOS's want it there);
// each side owns its part, and they meet only in the handover, under its lock.
#pragma once

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/game_side.h"
#include "platform/window/window_keyboard.h"
#include "platform/window/window_view.h"

namespace window {

struct Handover {
    std::mutex lock;
    std::condition_variable painted;
    KeyMailbox keys;      // window to game
    ScreenCells cells{};  // game to window: the newest cells to show
    bool cellsFresh = false;
    std::uint64_t paintsAsked = 0;  // game to window: paint these cells at once and say so
    std::uint64_t paintsDone = 0;
    std::u16string title;  // game to window
    bool titleFresh = false;
    std::optional<int> endCode;  // game to window: end the process with this status
    bool gameReturned = false;   // the game's function returned (only tests' games do)
    std::atomic<std::int64_t> refreshTicks{0};  // window to game: a display refresh
};

// The window's side, touched only by the main thread.
struct WindowSide {
    WindowView view;
    ScreenCells cells{};  // what the window is to show
    Uint32 wakeEvent = 0;
    std::thread::id thread;
};

struct WindowBackend {
    WindowSide window;
    Handover handover;
    GameSide game;
};

// The process's one backend, never destroyed: it lives until the process ends, however it ends.
WindowBackend& Backend();

// Wakes the window's thread to look at the handover.
void WakeWindow();

// Tells the game how long a refresh of the window's display lasts.
void UpdateRefreshInterval(WindowBackend& backend);

}  // namespace window
