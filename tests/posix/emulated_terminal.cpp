/*
 * Wraps a libvterm terminal for tests. The constructor creates it with UTF-8 input and an
 * alternate screen, and registers screen callbacks with this object as user data, so mode changes
 * and lines pushed into scrollback land in the public fields. Feed writes bytes and flushes damage
 * so cells read back current. Row and Rows read those cells as UTF-16 text over the current size.
 */
#include "emulated_terminal.h"

#include <vterm.h>

namespace {

int OnSetTerminalProperty(VTermProp property, VTermValue* value, void* user) {
    auto* terminal = static_cast<EmulatedTerminal*>(user);
    if (property == VTERM_PROP_ALTSCREEN) {
        terminal->alternateScreen = value->boolean != 0;
    } else if (property == VTERM_PROP_CURSORVISIBLE) {
        terminal->cursorVisible = value->boolean != 0;
    }
    return 1;
}

int OnLineScrolledOff(int, const VTermScreenCell*, void* user) {
    ++static_cast<EmulatedTerminal*>(user)->linesScrolledOff;
    return 1;
}

// The entries are positional, in libvterm's order: damage, moverect, movecursor, settermprop,
// bell, resize, sb_pushline, sb_popline. Only property changes and scrollback pushes are handled.
const VTermScreenCallbacks kCallbacks = {
    nullptr, nullptr, nullptr, OnSetTerminalProperty, nullptr, nullptr, OnLineScrolledOff, nullptr,
};

}  // namespace

EmulatedTerminal::EmulatedTerminal(int rowCount, int columnCount)
    : rows(rowCount), columns(columnCount), terminal_(vterm_new(rowCount, columnCount)) {
    vterm_set_utf8(terminal_, 1);
    screen_ = vterm_obtain_screen(terminal_);
    vterm_screen_set_callbacks(screen_, &kCallbacks, this);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
}

EmulatedTerminal::~EmulatedTerminal() {
    vterm_free(terminal_);
}

void EmulatedTerminal::Feed(std::string_view bytes) {
    vterm_input_write(terminal_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
}

// rows and columns must change together with libvterm's size, since Row and Rows loop over them.
void EmulatedTerminal::Resize(int rowCount, int columnCount) {
    rows = rowCount;
    columns = columnCount;
    vterm_set_size(terminal_, rowCount, columnCount);
}

std::u16string EmulatedTerminal::Row(int row) const {
    std::u16string text;
    for (int col = 0; col < columns; ++col) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
        const uint32_t code = cell.chars[0];
        text += (code == 0) ? u' ' : static_cast<char16_t>(code);
    }
    return text;
}

std::vector<std::u16string> EmulatedTerminal::Rows() const {
    std::vector<std::u16string> all;
    for (int row = 0; row < rows; ++row) {
        all.push_back(Row(row));
    }
    return all;
}
