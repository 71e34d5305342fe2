#include "platform/window/window_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/platform.h"
#include "platform/window/display_system.h"

namespace window {

namespace {

constexpr double kShareOfDisplay = 0.8;  // the first window takes at most this of the display
constexpr int kSmallestDefaultCellHeight = 8;
constexpr int kLargestDefaultCellHeight = 32;
constexpr int kSmallestCellWidth = 2;  // the window can be made no smaller than this a cell
constexpr int kSmallestCellHeight = 4;
constexpr int kFallbackDisplayHeight = 768;
constexpr int kFallbackDisplayWidth = 1024;
constexpr double kDefaultRefreshHz = 60.0;
constexpr double kMillisecondsPerSecond = 1000.0;

// The cell height of the first window: as large as fits a good share of the display.
int DefaultCellHeight(double cellAspect) {
    SDL_Rect usable{0, 0, kFallbackDisplayWidth, kFallbackDisplayHeight};
    SDL_GetDisplayUsableBounds(0, &usable);
    const double byHeight = usable.h * kShareOfDisplay / kScreenRows;
    const double byWidth = usable.w * kShareOfDisplay / (kScreenColumns * cellAspect);
    const int height = static_cast<int>(std::min(byHeight, byWidth));
    return std::clamp(height, kSmallestDefaultCellHeight, kLargestDefaultCellHeight);
}

// Pixels per window unit: more than 1 where the desktop scales windows up.
int PixelDensity(const WindowView& view, int outputWidth) {
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(view.window, &windowWidth, &windowHeight);
    return windowWidth > 0 ? std::max(1, static_cast<int>(std::lround(
                                             static_cast<double>(outputWidth) / windowWidth)))
                           : 1;
}

// A grid larger than the renderer's largest texture has no picture: the window stays black until
// it is made smaller, and the player is told why, once until a picture can be made again.
void SayIfNoPicture(WindowView& view) {
    if (view.texture != nullptr) {
        view.pictureRefused = false;
        return;
    }
    if (!view.pictureRefused) {
        std::fprintf(stderr,
                     "gloomhall-window: cannot make a picture of %d x %d pixels (%s); make the "
                     "window smaller\n",
                     view.layout.width, view.layout.height, QuotedSdlError().c_str());
        view.pictureRefused = true;
    }
}

}  // namespace

bool OpenWindowView(WindowView& view, const char* title, std::string& error) {
    const int cellHeight = DefaultCellHeight(view.font.cellAspect);
    const int width =
        static_cast<int>(std::lround(kScreenColumns * cellHeight * view.font.cellAspect));
    const int height = kScreenRows * cellHeight;
    // Hidden until the renderer is made: making it can put a new window in place of this one.
    view.window =
        SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (view.window == nullptr) {
        error = QuotedSdlError();
        return false;
    }
    SDL_SetWindowMinimumSize(view.window, kScreenColumns * kSmallestCellWidth,
                             kScreenRows * kSmallestCellHeight);
    // No vertical sync: a present waiting for the display would hold up the key events this
    // thread passes on to the game.
    view.renderer = SDL_CreateRenderer(view.window, -1, 0);
    if (view.renderer == nullptr) {
        error = QuotedSdlError();
        return false;
    }
    SDL_ShowWindow(view.window);
    FitViewToWindow(view);
    return true;
}

void FitViewToWindow(WindowView& view) {
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(view.renderer, &outputWidth, &outputHeight);
    view.layout = LayOutGrid(outputWidth, outputHeight, view.font.cellAspect);
    SizeCellPainter(view.painter, view.font, view.layout, PixelDensity(view, outputWidth));
    if (view.texture != nullptr) {
        SDL_DestroyTexture(view.texture);
        view.texture = nullptr;
    }
    if (view.layout.width > 0 && view.layout.height > 0) {
        view.texture =
            SDL_CreateTexture(view.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                              view.layout.width, view.layout.height);
        SayIfNoPicture(view);
    }
    view.pictureLost = true;
}

bool PaintView(WindowView& view, const char16_t* cells) {
    const PixelRect changed = PaintCells(view.painter, view.font, cells);
    if (view.texture == nullptr || (changed.width == 0 && !view.pictureLost)) {
        return false;
    }
    if (changed.width > 0) {
        const SDL_Rect rect{changed.x, changed.y, changed.width, changed.height};
        const std::uint32_t* first = view.painter.pixels.data() +
                                     static_cast<std::size_t>(changed.y) * view.layout.width +
                                     changed.x;
        SDL_UpdateTexture(view.texture, &rect, first,
                          view.layout.width * static_cast<int>(sizeof(std::uint32_t)));
    }
    const SDL_Rect grid{view.layout.originX, view.layout.originY, view.layout.width,
                        view.layout.height};
    SDL_SetRenderDrawColor(view.renderer, kBackgroundLevel, kBackgroundLevel, kBackgroundLevel,
                           SDL_ALPHA_OPAQUE);
    SDL_RenderClear(view.renderer);
    SDL_RenderCopy(view.renderer, view.texture, nullptr, &grid);
    SDL_RenderPresent(view.renderer);
    view.pictureLost = false;
    ++view.presents;
    return true;
}

namespace {

void FillDisplay(WindowView& view) {
    SDL_Rect place{};
    SDL_GetWindowPosition(view.window, &place.x, &place.y);
    SDL_GetWindowSize(view.window, &place.w, &place.h);
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(view.window), 0), &display) != 0) {
        return;  // no display to fill: it stays a window
    }
    view.placeBeforeFilling = place;
    SDL_SetWindowPosition(view.window, display.x, display.y);
    SDL_SetWindowSize(view.window, display.w, display.h);
}

void ReturnToPlace(WindowView& view) {
    const SDL_Rect place = *view.placeBeforeFilling;
    view.placeBeforeFilling.reset();
    SDL_SetWindowSize(view.window, place.w, place.h);
    SDL_SetWindowPosition(view.window, place.x, place.y);
}

}  // namespace

void ToggleFullscreen(WindowView& view) {
    if (view.placeBeforeFilling.has_value()) {
        ReturnToPlace(view);
        return;
    }
    if (!WindowManagerTakesFullscreen(view.window)) {
        FillDisplay(view);
        return;
    }
    const bool fullscreen = (SDL_GetWindowFlags(view.window) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(view.window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

double RefreshMilliseconds(const WindowView& view) {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(view.window);
    const bool known =
        display >= 0 && SDL_GetDesktopDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0;
    return kMillisecondsPerSecond / (known ? mode.refresh_rate : kDefaultRefreshHz);
}

}  // namespace window
