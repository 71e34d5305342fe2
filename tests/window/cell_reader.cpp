/*
 * Recognises the character in each cell of a painted grid by painting every candidate into a
 * reference painter's own pixels and keeping the one whose grey levels differ least from the given
 * pixels inside that cell. ReadCells repeats this for every cell, so the reference painter must
 * share the layout of the pixels being read; its pixels are scratch, and its shownValid is cleared
 * after each cell. FrameRows puts a frame's cells into the same rows, with zero cells shown as
 * kBlank, and DescribeDifferences compares two sets of rows into a text report that is empty when
 * they are equal.
 */
#include "cell_reader.h"

#include <cstdlib>
#include <iterator>
#include <limits>

#include "platform/utf8.h"
#include "render/shading.h"

using namespace window;

namespace {

constexpr char16_t kBlockCandidates[] = {kBlank, kFullBlock, kDarkShade, kMediumShade, kLightShade};
constexpr char16_t kFirstPrintable = u'!';
constexpr char16_t kLastPrintable = u'~';
// Pixels a grey level apart on average at most: the same drawing, give or take rounding.
constexpr int kMostMeanDifference = 4;
constexpr int kGreenShift = 8;
constexpr std::uint32_t kChannelMask = 0xFF;

// Only the green channel is read as the grey level; for example, 0x00808080 gives 0x80 = 128.
int Level(std::uint32_t pixel) {
    return static_cast<int>((pixel >> kGreenShift) & kChannelMask);
}

struct CellArea {
    int left;
    int top;
    int right;
    int bottom;
};

// The sum of absolute level differences over one cell; the reference's rows are its layout width
// apart, while the given pixels' rows are stride pixels apart.
long Distance(const CellPainter& reference, const std::uint32_t* pixels, int stride,
              const CellArea& area) {
    long sum = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        const std::uint32_t* drawn = reference.pixels.data() + y * reference.layout.width;
        const std::uint32_t* seen = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = area.left; x < area.right; ++x) {
            sum += std::abs(Level(drawn[x]) - Level(seen[x]));
        }
    }
    return sum;
}

// The candidates in the order they are tried: blocks first, as most cells hold one.
std::u16string Candidates() {
    std::u16string candidates(std::begin(kBlockCandidates), std::end(kBlockCandidates));
    for (char16_t character = kFirstPrintable; character <= kLastPrintable; ++character) {
        candidates += character;
    }
    return candidates;
}

}  // namespace

// Because the test is strictly less-than, a tie keeps the earlier candidate, and an exact match
// stops the search. The best is accepted only if the mean difference is 4 or less; for example, an
// 8 x 16 cell accepts a total of up to 512, and anything more gives kUnreadable.
char16_t ReadCell(CellPainter& reference, WindowFont& font, const std::uint32_t* pixels, int stride,
                  int column, int row) {
    // The candidate list is built once, on the first call.
    static const std::u16string candidates = Candidates();
    const CellLayout& layout = reference.layout;
    const CellArea area{CellLeft(layout, column), CellTop(layout, row),
                        CellLeft(layout, column + 1), CellTop(layout, row + 1)};
    char16_t best = kUnreadable;
    long bestDistance = std::numeric_limits<long>::max();
    for (const char16_t candidate : candidates) {
        PaintCell(reference, font, column, row, candidate);
        const long distance = Distance(reference, pixels, stride, area);
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
        if (distance == 0) {
            break;
        }
    }
    reference.shownValid = false;  // its pixels were scratch
    const long areaPixels = static_cast<long>(area.right - area.left) * (area.bottom - area.top);
    return bestDistance <= kMostMeanDifference * areaPixels ? best : kUnreadable;
}

CellRows ReadCells(CellPainter& reference, WindowFont& font, const std::uint32_t* pixels,
                   int stride) {
    CellRows rows(kScreenRows, std::u16string(kScreenColumns, kBlank));
    for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            rows[row][column] = ReadCell(reference, font, pixels, stride, column, row);
        }
    }
    return rows;
}

CellRows FrameRows(const char16_t* cells) {
    CellRows rows;
    for (int row = 0; row < kScreenRows; ++row) {
        std::u16string text(cells + row * kScreenColumns, kScreenColumns);
        for (char16_t& cell : text) {
            cell = cell == 0 ? kBlank : cell;
        }
        rows.push_back(text);
    }
    return rows;
}

std::string RowsText(const CellRows& rows) {
    std::string text;
    for (const std::u16string& row : rows) {
        text += ToUtf8(row) + "\n";
    }
    return text;
}

std::string DescribeDifferences(const CellRows& expected, const CellRows& actual) {
    std::string description;
    // The loop runs to the longer list, so a row missing on either side is compared with an empty
    // string.
    for (std::size_t row = 0; row < expected.size() || row < actual.size(); ++row) {
        const std::u16string want = row < expected.size() ? expected[row] : u"";
        const std::u16string got = row < actual.size() ? actual[row] : u"";
        if (want == got) {
            continue;
        }
        std::string marks;
        for (std::size_t column = 0; column < want.size() || column < got.size(); ++column) {
            const bool same =
                column < want.size() && column < got.size() && want[column] == got[column];
            marks += same ? ' ' : '^';
        }
        description += "row " + std::to_string(row) + " expected |" + ToUtf8(want) + "|\n";
        description += "row " + std::to_string(row) + " read     |" + ToUtf8(got) + "|\n";
        // The padding is "row " (4) plus the digits plus " expected " (10), so each '^' falls
        // under the column that differs.
        description += std::string(std::to_string(row).size() + 14, ' ') + "|" + marks + "|\n";
    }
    return description;
}
