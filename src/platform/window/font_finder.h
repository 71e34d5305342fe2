// Where the desktop keeps its monospace fonts: fontconfig's choice on Linux and the BSDs, the
// system's own fixed-width fonts on macOS.
#pragma once

#include <string>
#include <vector>

struct FontFace {
    std::string file;
    int index = 0;  // the face within a font collection
};

// Monospace faces, the desktop's preferred first. Each still has to be checked for the glyphs
// the game needs; an empty list means the system knows no monospace font at all.
std::vector<FontFace> MonospaceFontCandidates();
