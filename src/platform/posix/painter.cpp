#include "platform/posix/painter.h"

#include <algorithm>

#include "platform/posix/terminal_text.h"
#include "platform/utf8.h"

namespace {

bool IsScreen(const Painter& painter, int screen) {
    return screen >= 1 && screen <= static_cast<int>(painter.screens.size());
}

// OSC 2 with the title; control codes never reach the terminal.
void AppendTitle(std::string& out, const std::u16string& title) {
    out += "\x1b]2;";
    for (const char16_t unit : title) {
        AppendUtf8(out, PrintableUnit(unit));
    }
    out += "\x1b\\";
}

}  // namespace

int CreatePainterScreen(Painter& painter) {
    ScreenCells blank;
    blank.fill(u' ');
    painter.screens.push_back(blank);
    return static_cast<int>(painter.screens.size());
}

void ActivatePainterScreen(Painter& painter, int screen) {
    if (!IsScreen(painter, screen)) {
        return;
    }
    painter.activeScreen = screen;
    painter.shown.valid = false;
    painter.frameDirty = true;
}

void WritePainterScreen(Painter& painter, int screen, const char16_t* cells, int count) {
    if (!IsScreen(painter, screen) || cells == nullptr) {
        return;
    }
    const int cellCount = std::clamp(count, 0, kScreenCells);
    std::copy(cells, cells + cellCount, painter.screens[screen - 1].begin());
    painter.frameDirty = painter.frameDirty || screen == painter.activeScreen;
}

void SetPainterTitle(Painter& painter, const char16_t* title) {
    painter.wantedTitle = title;
    painter.titleWanted = painter.wantedTitle != painter.sentTitle;
}

void InvalidateTerminal(Painter& painter, TerminalSize size) {
    painter.size = size;
    painter.shown.valid = false;
    painter.frameDirty = painter.activeScreen != 0;
    painter.output.clear();  // a half-sent update is superseded by the repaint
    painter.outputWritten = 0;
    painter.titleWanted = !painter.sentTitle.empty() || !painter.wantedTitle.empty();
    painter.sentTitle.clear();
}

bool OutputInFlight(const Painter& painter) {
    return painter.outputWritten < painter.output.size();
}

void ComposeDueUpdate(Painter& painter, std::int64_t now, bool force) {
    painter.output.clear();
    painter.outputWritten = 0;
    if (painter.frameDirty && painter.activeScreen != 0 &&
        (force || now - painter.lastUpdateAt >= kMinUpdateIntervalTicks)) {
        ComposeFrameUpdate(painter.shown, painter.screens[painter.activeScreen - 1].data(),
                           painter.size, painter.synchronizedOutput, painter.output);
        painter.frameDirty = false;
        painter.lastUpdateAt = now;
    }
    if (painter.titleWanted && now - painter.lastTitleAt >= kMinTitleIntervalTicks) {
        AppendTitle(painter.output, painter.wantedTitle);
        painter.sentTitle = painter.wantedTitle;
        painter.titleWanted = false;
        painter.lastTitleAt = now;
    }
}
