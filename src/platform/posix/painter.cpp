/*
 * Connects console-model calls to terminal output. Each change that would show marks the frame
 * throttle. ComposeDueUpdate later appends one frame diff of the shown cells, plus the title, when
 * their throttles allow.
 */
#include "platform/posix/painter.h"

#include "platform/posix/terminal_text.h"
#include "platform/utf8.h"

namespace posix {

namespace {

// OSC 2 with the title; control codes never reach the terminal.
void AppendTitle(std::string& out, const std::u16string& title) {
    out += "\x1b]2;";
    for (const char16_t unit : title) {
        // Each UTF-16 unit is filtered on its own before being encoded.
        AppendUtf8(out, PrintableUnit(unit));
    }
    // ESC backslash (ST) ends the OSC string.
    out += "\x1b\\";
}

void MarkNormalConsoleChanged(Painter& painter) {
    if (ShowsNormalConsole(painter.console)) {
        MarkChanged(painter.frameThrottle);
    }
}

}  // namespace

int CreatePainterScreen(Painter& painter) {
    return AddScreenBuffer(painter.console);
}

void ActivatePainterScreen(Painter& painter, int screen) {
    if (ShowScreenBuffer(painter.console, screen)) {
        // The new screen's cells differ from what the terminal shows, so the next frame repaints
        // in full.
        painter.shown.valid = false;
        MarkChanged(painter.frameThrottle);
    }
}

void WritePainterScreen(Painter& painter, int screen, const char16_t* cells, int count) {
    if (WriteScreenBuffer(painter.console, screen, cells, count) &&
        screen == painter.console.shown) {
        MarkChanged(painter.frameThrottle);
    }
}

void SetPainterTitle(Painter& painter, const char16_t* title) {
    WantTitle(painter.title, title);
}

void ClearPainterConsole(Painter& painter) {
    ClearNormalConsole(painter.console);
    MarkNormalConsoleChanged(painter);
}

void PrintToPainterConsole(Painter& painter, const char* text) {
    PrintToNormalConsole(painter.console, text);
    MarkNormalConsoleChanged(painter);
}

void InvalidateTerminal(Painter& painter, TerminalSize size) {
    painter.size = size;
    painter.shown.valid = false;
    MarkChanged(painter.frameThrottle);
    // The title is resent only if one was sent or is wanted. Clearing sent makes the terminal's
    // current title count as unknown.
    painter.title.throttle.changed = !painter.title.sent.empty() || !painter.title.wanted.empty();
    painter.title.sent.clear();
}

void ComposeDueUpdate(Painter& painter, std::int64_t now, bool force, std::string& out) {
    if (TakeDueUpdate(painter.frameThrottle, now, force)) {
        ComposeFrameUpdate(painter.shown, ShownCells(painter.console).data(), painter.size,
                           painter.synchronizedOutput, out);
    }
    if (TakeDueTitle(painter.title, now)) {
        AppendTitle(out, painter.title.wanted);
    }
}

}  // namespace posix
