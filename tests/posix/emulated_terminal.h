// A real terminal emulator (libvterm) fed with the bytes under test, read back as text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

class EmulatedTerminal {
public:
    EmulatedTerminal(int rows, int columns);
    ~EmulatedTerminal();
    EmulatedTerminal(const EmulatedTerminal&) = delete;
    EmulatedTerminal& operator=(const EmulatedTerminal&) = delete;

    void Feed(std::string_view bytes);
    void Resize(int rows, int columns);

    // One row of the screen; an empty cell reads as a space.
    std::u16string Row(int row) const;
    std::vector<std::u16string> Rows() const;

    bool alternateScreen = false;
    bool cursorVisible = true;
    int linesScrolledOff = 0;  // off the top of the normal screen, into the scrollback
    int rows;
    int columns;

private:
    VTerm* terminal_;
    VTermScreen* screen_;
};
