// The window and the picture of the cells in it: an SDL window, a renderer and one texture
// holding the grid's pixels at the window's real pixel size (sharp on high-density displays).
#pragma once

#include <SDL.h>

#include <atomic>
#include <optional>
#include <string>

#include "platform/window/window_cells.h"
#include "platform/window/window_font.h"

namespace window {

struct WindowView {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;  // the grid's pixels; none while the grid has no pixels
    CellLayout layout;               // in the renderer's output pixels
    CellPainter painter;
    WindowFont font;
    bool pictureLost = true;        // the window must be presented again even if no cell changed
    bool pictureRefused = false;    // the renderer could not make the grid's texture; said once
    std::atomic<int> presents = 0;  // how many times the window was presented
    // Where the window was before it was made to fill the display by the game itself, for want
    // of a window manager to make it fullscreen; none while it does not.
    std::optional<SDL_Rect> placeBeforeFilling;
};

// Opens a window titled `title` sized to fit the display, with the font already open in
// `view.font`. On failure returns false with the reason in `error`.
bool OpenWindowView(WindowView& view, const char* title, std::string& error);

// Lays the grid out anew for the window's current size and redraws it whole at the next paint
// (after a resize, a move to another display, a lost texture).
void FitViewToWindow(WindowView& view);

// Brings the window up to `cells`. Presents only when a pixel changed or the picture was lost,
// and returns whether it presented.
bool PaintView(WindowView& view, const char16_t* cells);

// Between a window and fullscreen on the desktop's own display mode. Without a window manager
// that takes the request, the window is moved and sized to fill its display instead, and back:
// there the picture follows the window's real size, which a request left unchanged.
void ToggleFullscreen(WindowView& view);

// How long a display refresh of the window's display lasts, in milliseconds (60 Hz when the
// display does not say).
double RefreshMilliseconds(const WindowView& view);

}  // namespace window
