// The font of the window's text, opened with SDL_ttf and sized to the cells. The block and
// shade glyphs are not taken from it (see platform/cells/cell_painter.h): only the characters the
// game writes as text are.
#pragma once

#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/font_finder.h"

namespace window {

struct WindowFont {
    TTF_Font* font = nullptr;
    std::string file;         // the face's file: which face the search chose
    double cellAspect = 0.5;  // a character cell's width over its height
    int measuredHeight = 1;   // its height in pixels at the size the aspect was measured at
};

// Opens the first scalable monospace face of the desktop that has every printable ASCII
// character. Without one, returns false and says in `error` what is missing and which faces
// were passed over for coming in fixed bitmap sizes only.
bool OpenWindowFont(WindowFont& font, std::string& error);

// Opens `face` if it is monospace and has every printable ASCII character; false if not.
bool OpenWindowFontFace(WindowFont& font, const FontFace& face);

// Closes the font (the game keeps its font to the end; tests open and close theirs).
void CloseWindowFont(WindowFont& font);

// Sets the largest size at which a character fits a cell of `cellWidth` x `cellHeight` pixels;
// the smallest if none does. A face of fixed bitmap sizes gets the largest of them that fits.
void FitFontToCell(WindowFont& font, int cellWidth, int cellHeight);

// How much of each pixel of a `width` x `height` box `character` covers (0 to 255, rows top
// first), drawn as the font draws it at its size and centred in the box.
std::vector<std::uint8_t> RenderGlyphCoverage(WindowFont& font, char16_t character, int width,
                                              int height);

}  // namespace window
