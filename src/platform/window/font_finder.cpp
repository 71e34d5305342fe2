#include "platform/window/font_finder.h"

#ifndef __APPLE__
#include <fontconfig/fontconfig.h>

#include <utility>
#endif

namespace window {

#ifdef __APPLE__

FontCandidates MonospaceFontCandidates() {
    return {{
                {"/System/Library/Fonts/Menlo.ttc", 0},
                {"/System/Library/Fonts/Monaco.ttf", 0},
                {"/System/Library/Fonts/Supplemental/Courier New.ttf", 0},
            },
            {}};
}

#else

namespace {

constexpr char kMonospaceFamily[] = "monospace";

// Character-cell fonts are monospace fonts that also keep every glyph inside its cell.
bool IsMonospace(FcPattern* font) {
    int spacing = FC_PROPORTIONAL;
    return FcPatternGetInteger(font, FC_SPACING, 0, &spacing) == FcResultMatch &&
           (spacing == FC_MONO || spacing == FC_CHARCELL);
}

bool IsScalable(FcPattern* font) {
    FcBool scalable = FcFalse;
    return FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable == FcTrue;
}

}  // namespace

FontCandidates MonospaceFontCandidates() {
    FontCandidates candidates;
    if (FcInit() == FcFalse) {
        return candidates;
    }
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kMonospaceFamily));
    if (pattern == nullptr) {
        return candidates;  // out of memory: no face can be offered
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // Sorted as the desktop ranks them for "monospace", so the user's own choice comes first.
    FcFontSet* fonts = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        FcChar8* file = nullptr;
        int index = 0;
        if (!IsMonospace(font) || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) {
            continue;
        }
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        FontFace face{reinterpret_cast<const char*>(file), index};
        (IsScalable(font) ? candidates.faces : candidates.bitmapOnly).push_back(std::move(face));
    }
    if (fonts != nullptr) {
        FcFontSetDestroy(fonts);
    }
    FcPatternDestroy(pattern);
    FcFini();  // needed only to find the font: its configuration and caches are let go
    return candidates;
}

#endif

}  // namespace window
