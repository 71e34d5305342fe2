#include "platform/window/window_font.h"

#include <algorithm>

#include "platform/window/font_finder.h"

namespace {

// Large enough that the measured aspect does not suffer from rounding to whole pixels.
constexpr int kMeasuringPoints = 100;
constexpr char32_t kFirstPrintable = U' ';
constexpr char32_t kLastPrintable = U'~';
constexpr char32_t kWidestLetter = U'M';
constexpr int kAlphaShift = 24;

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

}  // namespace

bool OpenWindowFont(WindowFont& font, std::string& error) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        error = std::string("the font library did not start: ") + TTF_GetError();
        return false;
    }
    for (const FontFace& face : MonospaceFontCandidates()) {
        TTF_Font* opened = TTF_OpenFontIndex(face.file.c_str(), kMeasuringPoints, face.index);
        if (opened == nullptr) {
            continue;
        }
        if (TTF_FontFaceIsFixedWidth(opened) != 0 && HasEveryPrintableCharacter(opened) &&
            TTF_FontHeight(opened) > 0) {
            font.font = opened;
            font.file = face.file;
            font.points = kMeasuringPoints;
            font.measuredHeight = TTF_FontHeight(opened);
            font.cellAspect = static_cast<double>(Advance(opened)) / font.measuredHeight;
            return true;
        }
        TTF_CloseFont(opened);
    }
    error =
        "no monospace font with the letters, digits and signs of ASCII was found; install one "
        "(on Debian or Ubuntu: apt-get install fonts-dejavu-core)";
    return false;
}

void CloseWindowFont(WindowFont& font) {
    if (font.font != nullptr) {
        TTF_CloseFont(font.font);
        font.font = nullptr;
    }
}

void FitFontToCell(WindowFont& font, int cellWidth, int cellHeight) {
    const auto fits = [&](int points) {
        TTF_SetFontSize(font.font, points);
        return TTF_FontHeight(font.font) <= cellHeight && Advance(font.font) <= cellWidth;
    };
    // Sizes scale almost in proportion: start from the proportional guess and step to the
    // largest size that fits.
    int points = std::max(1, cellHeight * kMeasuringPoints / font.measuredHeight);
    while (points > 1 && !fits(points)) {
        --points;
    }
    while (fits(points + 1)) {
        ++points;
    }
    TTF_SetFontSize(font.font, points);
    font.points = points;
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
