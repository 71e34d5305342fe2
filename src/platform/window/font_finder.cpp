#include "platform/window/font_finder.h"

#ifdef __APPLE__

std::vector<FontFace> MonospaceFontCandidates() {
    return {
        {"/System/Library/Fonts/Menlo.ttc", 0},
        {"/System/Library/Fonts/Monaco.ttf", 0},
        {"/System/Library/Fonts/Supplemental/Courier New.ttf", 0},
    };
}

#else

#include <fontconfig/fontconfig.h>

namespace {

constexpr char kMonospaceFamily[] = "monospace";

bool IsMonospace(FcPattern* font) {
    int spacing = FC_PROPORTIONAL;
    return FcPatternGetInteger(font, FC_SPACING, 0, &spacing) == FcResultMatch &&
           spacing == FC_MONO;
}

}  // namespace

std::vector<FontFace> MonospaceFontCandidates() {
    std::vector<FontFace> faces;
    if (FcInit() == FcFalse) {
        return faces;
    }
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kMonospaceFamily));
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
        faces.push_back({reinterpret_cast<const char*>(file), index});
    }
    if (fonts != nullptr) {
        FcFontSetDestroy(fonts);
    }
    FcPatternDestroy(pattern);
    FcFini();  // needed only to find the font: its configuration and caches are let go
    return faces;
}

#endif
