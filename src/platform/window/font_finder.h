// Where the desktop keeps its monospace fonts: fontconfig's choice on Linux and the BSDs, the
// system's own fixed-width fonts on macOS.
#pragma once

#include <string>
#include <vector>

namespace window {

struct FontFace {
    std::string file;
    int index = 0;  // the face within a font collection
};

struct FontCandidates {
    // Scalable monospace faces, the desktop's preferred first. Each still has to be checked for
    // the glyphs the game needs; empty when the system knows no such font at all.
    std::vector<FontFace> faces;
    // Monospace faces passed over because they come in fixed bitmap sizes only: the cells take
    // any size the window gives them, which such a face cannot fill.
    std::vector<FontFace> bitmapOnly;
};

FontCandidates MonospaceFontCandidates();

}  // namespace window
