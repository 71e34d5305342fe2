/*
 * Turns a frame into a minimal escape-byte stream. WantedCells maps each cell to a printable unit
 * and overlays the too-small line. Each visible row is then compared with the ShownScreen record,
 * and only differing cells are written and copied into the record. A cursor column is tracked
 * within each row, so adjacent changes need one move and short gaps are bridged by reprinting. An
 * invalid record or a size change first clears and repaints everything.
 */
#include "platform/posix/frame_diff.h"

#include <algorithm>
#include <cstdio>

#include "platform/posix/terminal_text.h"
#include "platform/utf8.h"

namespace posix {

namespace {

constexpr char kBeginSynchronized[] = "\x1b[?2026h";
constexpr char kEndSynchronized[] = "\x1b[?2026l";
constexpr int kUnknownColumn = -1;
constexpr int kMaxMoveLength = 16;

int Utf8Length(char16_t cell) {
    // The bytes one UTF-16 unit takes in UTF-8, used only to compare a reprint's length with a
    // cursor move's.
    return cell < 0x80 ? 1 : (cell < 0x800 ? 2 : 3);
}

// The frame as the terminal should show it, including the too-small line.
std::array<char16_t, kScreenCells> WantedCells(const char16_t* frame, TerminalSize size) {
    std::array<char16_t, kScreenCells> wanted{};
    std::transform(frame, frame + kScreenCells, wanted.begin(), PrintableUnit);
    if (size.columns >= kScreenColumns && size.rows >= kScreenRows) {
        return wanted;
    }
    // E.g. a 100 x 30 terminal puts the message on row 29; with zero rows there is no row for it.
    const int messageRow = std::min(size.rows, kScreenRows) - 1;
    if (messageRow < 0) {
        return wanted;
    }
    const std::u16string message = TooSmallMessage(size);
    // The message is cut at 120 columns and the rest of the row becomes spaces; a narrower
    // terminal receives only its visible columns.
    for (int col = 0; col < kScreenColumns; ++col) {
        wanted[messageRow * kScreenColumns + col] =
            col < static_cast<int>(message.size()) ? message[col] : u' ';
    }
    return wanted;
}

void AppendCursorMove(std::string& out, int row, int col) {
    char move[kMaxMoveLength];
    // The sequence counts rows and columns from 1, so row 0, column 5 becomes ESC [1;6H.
    const int length = std::snprintf(move, sizeof move, "\x1b[%d;%dH", row + 1, col + 1);
    out.append(move, static_cast<std::size_t>(length));
}

// Moves right on the current row by rewriting the cells in between when that is shorter than
// a cursor-forward sequence (the cells in between are unchanged, so rewriting them is harmless).
void AppendStepRight(std::string& out, const char16_t* cells, int from, int to) {
    int rewriteLength = 0;
    for (int col = from; col < to; ++col) {
        rewriteLength += Utf8Length(cells[col]);
    }
    char move[kMaxMoveLength];
    const int moveLength = std::snprintf(move, sizeof move, "\x1b[%dC", to - from);
    // E.g. a gap of three ASCII cells costs 3 bytes against 4 for ESC [3C, so they are reprinted;
    // a gap of five uses the move.
    if (rewriteLength <= moveLength) {
        for (int col = from; col < to; ++col) {
            AppendUtf8(out, cells[col]);
        }
    } else {
        out.append(move, static_cast<std::size_t>(moveLength));
    }
}

void AppendRowChanges(std::string& out, ShownScreen& shown,
                      const std::array<char16_t, kScreenCells>& wanted, int row, int columns) {
    const char16_t* wantedRow = wanted.data() + row * kScreenColumns;
    char16_t* shownRow = shown.cells.data() + row * kScreenColumns;
    int cursor = kUnknownColumn;
    for (int col = 0; col < columns; ++col) {
        if (wantedRow[col] == shownRow[col]) {
            continue;
        }
        // At a row's start the cursor is unknown, so the first changed cell of each row always
        // gets an absolute move.
        if (cursor == kUnknownColumn || cursor > col) {
            AppendCursorMove(out, row, col);
        } else if (cursor < col) {
            AppendStepRight(out, wantedRow, cursor, col);
        }
        AppendUtf8(out, wantedRow[col]);
        shownRow[col] = wantedRow[col];
        // At the last column the cursor does not advance; its place is then unknown.
        cursor = (col + 1 < shown.size.columns) ? col + 1 : kUnknownColumn;
    }
}

}  // namespace

std::u16string TooSmallMessage(TerminalSize size) {
    char text[96];
    const int length =
        std::snprintf(text, sizeof text, "Gloomhall needs a %d x %d terminal; this one is %d x %d",
                      kScreenColumns, kScreenRows, size.columns, size.rows);
    return std::u16string(text, text + length);
}

void ComposeFrameUpdate(ShownScreen& shown, const char16_t* frame, TerminalSize size,
                        bool synchronized, std::string& out) {
    const std::size_t start = out.size();
    if (synchronized) {
        out += kBeginSynchronized;
    }
    const std::size_t contentStart = out.size();
    // The cleared terminal is recorded as all spaces, so afterwards only cells that differ from a
    // space are written.
    if (!shown.valid || !(shown.size == size)) {
        out += kClearScreenAndHome;
        shown.cells.fill(u' ');
        shown.size = size;
        shown.valid = true;
    }
    const std::array<char16_t, kScreenCells> wanted = WantedCells(frame, size);
    // Only the part of the frame that fits is compared and drawn; the rest stays out of the
    // record's updates.
    const int rows = std::min(size.rows, kScreenRows);
    const int columns = std::min(size.columns, kScreenColumns);
    for (int row = 0; row < rows; ++row) {
        AppendRowChanges(out, shown, wanted, row, columns);
    }
    // Truncating to `start` also removes the begin marker and keeps whatever `out` held before
    // this call.
    if (out.size() == contentStart) {
        out.resize(start);  // nothing changed: not even the synchronized-output brackets
    } else if (synchronized) {
        out += kEndSynchronized;
    }
}

}  // namespace posix
