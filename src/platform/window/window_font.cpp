#include "platform/window/window_font.h"

#include <algorithm>

#include "platform/quoted_text.h"
#include "platform/window/font_finder.h"

namespace window {

namespace {

// Large enough that the measured aspect does not suffer from rounding to whole pixels.
constexpr int kMeasuringPoints = 100;
constexpr std::size_t kQuotedPathBytes = 256;
constexpr char32_t kFirstPrintable = U' ';
constexpr char32_t kLastPrintable = U'~';
constexpr char32_t kWidestLetter = U'M';
constexpr int kAlphaShift = 24;
// At SDL_ttf's 72 dots an inch a size in points is the em in pixels, and a text face's line is
// at least half its em: no size past twice the cell's height in pixels can fit the cell. It
// also bounds the search where sizes stop growing: a face of fixed bitmap sizes takes a size as
// the number of one of them, the last for any number past its count.
constexpr int kMostPointsPerPixelOfHeight = 2;

bool HasEveryPrintableCharacter(TTF_Font* font) {
    for (char32_t character = kFirstPrintable; character <= kLastPrintable; ++character) {
        if (TTF_GlyphIsProvided32(font, character) == 0) {
            return false;
        }
    }
    return true;
}

int Advance(TTF_Font* font) {
    int advance = 0;
    TTF_GlyphMetrics32(font, kWidestLetter, nullptr, nullptr, nullptr, nullptr, &advance);
    return advance;
}

bool StartFontLibrary(std::string& error) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        error = std::string("the font library did not start: ") + TTF_GetError();
        return false;
    }
    return true;
}

std::string FileNames(const std::vector<FontFace>& faces) {
    std::string names;
    for (const FontFace& face : faces) {
        names += (names.empty() ? "" : ", ") + Quoted(face.file, kQuotedPathBytes);
    }
    return names;
}

}  // namespace

bool OpenWindowFontFace(WindowFont& font, const FontFace& face) {
    std::string error;
    if (!StartFontLibrary(error)) {
        return false;
    }
    TTF_Font* opened = TTF_OpenFontIndex(face.file.c_str(), kMeasuringPoints, face.index);
    if (opened == nullptr) {
        return false;
    }
    if (TTF_FontFaceIsFixedWidth(opened) == 0 || !HasEveryPrintableCharacter(opened) ||
        TTF_FontHeight(opened) <= 0) {
        TTF_CloseFont(opened);
        return false;
    }
    font.font = opened;
    font.file = face.file;
    font.measuredHeight = TTF_FontHeight(opened);
    font.cellAspect = static_cast<double>(Advance(opened)) / font.measuredHeight;
    return true;
}

bool OpenWindowFont(WindowFont& font, std::string& error) {
    if (!StartFontLibrary(error)) {
        return false;
    }
    const FontCandidates candidates = MonospaceFontCandidates();
    for (const FontFace& face : candidates.faces) {
        if (OpenWindowFontFace(font, face)) {
            return true;
        }
    }
    error = "no scalable monospace font with the letters, digits and signs of ASCII was found";
    if (!candidates.bitmapOnly.empty()) {
        error += " (passed over, as their fixed bitmap sizes cannot fill cells of every size: " +
                 FileNames(candidates.bitmapOnly) + ")";
    }
    error += "; install one (on Debian or Ubuntu: apt-get install fonts-dejavu-core)";
    return false;
}

void CloseWindowFont(WindowFont& font) {
    if (font.font != nullptr) {
        TTF_CloseFont(font.font);
        font.font = nullptr;
    }
}

void FitFontToCell(WindowFont& font, int cellWidth, int cellHeight) {
    // A size the face cannot be set to does not fit.
    const auto fits = [&](int points) {
        return TTF_SetFontSize(font.font, points) == 0 && TTF_FontHeight(font.font) <= cellHeight &&
               Advance(font.font) <= cellWidth;
    };
    const int largest = std::max(1, cellHeight * kMostPointsPerPixelOfHeight);
    // Sizes scale almost in proportion: start from the proportional guess and step to the
    // largest size that fits.
    int points = std::clamp(cellHeight * kMeasuringPoints / font.measuredHeight, 1, largest);
    while (points > 1 && !fits(points)) {
        --points;
    }
    while (points < largest && fits(points + 1)) {
        ++points;
    }
    // Where even the smallest size is too large, it is the one nearest to fitting.
    TTF_SetFontSize(font.font, points);
}

std::vector<std::uint8_t> RenderGlyphCoverage(WindowFont& font, char16_t character, int width,
                                              int height) {
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(width) * height, 0);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* glyph = TTF_RenderGlyph32_Blended(font.font, character, white);
    if (glyph == nullptr) {
        return coverage;
    }
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(glyph);
    if (pixels == nullptr) {
        return coverage;
    }
    const int offsetX = (width - pixels->w) / 2;
    const int offsetY = (height - pixels->h) / 2;
    for (int y = std::max(0, offsetY); y < std::min(height, offsetY + pixels->h); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(pixels->pixels) + (y - offsetY) * pixels->pitch);
        for (int x = std::max(0, offsetX); x < std::min(width, offsetX + pixels->w); ++x) {
            coverage[static_cast<std::size_t>(y) * width + x] =
                static_cast<std::uint8_t>(row[x - offsetX] >> kAlphaShift);
        }
    }
    SDL_FreeSurface(pixels);
    return coverage;
}

}  // namespace window
