// The window's font on desktops whose monospace font comes in fixed bitmap sizes only (Debian's
// fonts-terminus-otb, in a fontconfig configuration of the test's own): such a face is passed
// over for the next scalable one, and fitting it to a cell still ends, at its largest size
// that fits, however large the cell.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/window/font_finder.h"
#include "platform/window/window_font.h"
#include "posix/row_name.h"

using namespace window;

namespace {

constexpr char kBitmapFaceFolder[] = "/usr/share/fonts/opentype/terminus/";
constexpr char kScalableFaceFolder[] = "/usr/share/fonts/truetype/dejavu/";

bool IsIn(const std::string& file, const char* folder) {
    return file.rfind(folder, 0) == 0;
}

// Runs with fontconfig reading `configuration` instead of the machine's own.
class WithFontConfiguration {
public:
    explicit WithFontConfiguration(const char* configuration) {
        if (const char* own = std::getenv(kVariable)) {
            saved_ = own;
        }
        setenv(kVariable, configuration, 1);
    }
    ~WithFontConfiguration() {
        if (saved_.has_value()) {
            setenv(kVariable, saved_->c_str(), 1);
        } else {
            unsetenv(kVariable);
        }
    }
    WithFontConfiguration(const WithFontConfiguration&) = delete;
    WithFontConfiguration& operator=(const WithFontConfiguration&) = delete;

private:
    static constexpr char kVariable[] = "FONTCONFIG_FILE";
    std::optional<std::string> saved_;
};

TEST(MonospaceFontSearch, PassesOverTheDesktopsBitmapOnlyFaceForTheNextScalableOne) {
    const WithFontConfiguration configuration(GLOOMHALL_BITMAP_THEN_SCALABLE_FONT_CONFIG);
    const FontCandidates candidates = MonospaceFontCandidates();
    ASSERT_FALSE(candidates.bitmapOnly.empty()) << "the bitmap face was not seen at all";
    for (const FontFace& face : candidates.bitmapOnly) {
        EXPECT_TRUE(IsIn(face.file, kBitmapFaceFolder)) << face.file;
    }
    for (const FontFace& face : candidates.faces) {
        EXPECT_FALSE(IsIn(face.file, kBitmapFaceFolder)) << face.file << " offered to be sized";
    }
    WindowFont font;
    std::string error;
    ASSERT_TRUE(OpenWindowFont(font, error)) << error;
    EXPECT_TRUE(IsIn(font.file, kScalableFaceFolder)) << font.file;
    CloseWindowFont(font);
}

TEST(MonospaceFontSearch, WithOnlyABitmapFaceSaysItWasPassedOverAndWhatToInstall) {
    const WithFontConfiguration configuration(GLOOMHALL_BITMAP_FONT_CONFIG);
    WindowFont font;
    std::string error;
    EXPECT_FALSE(OpenWindowFont(font, error));
    EXPECT_EQ(font.font, nullptr);
    EXPECT_NE(error.find("passed over"), std::string::npos) << error;
    EXPECT_NE(error.find(std::string("'") + kBitmapFaceFolder), std::string::npos) << error;
    EXPECT_NE(error.find("apt-get install fonts-dejavu-core"), std::string::npos) << error;
}

// Terminus is drawn in character cells whose height names the size: 12, 14, 16, 18, 20, 22,
// 24, 28 and 32 pixels high, 16 wide at 32, 14 at 28 and 12 at 24.
struct BitmapFitCase {
    const char* name;
    int cellWidth;
    int cellHeight;
    int height;  // of the size it must be given
};

const BitmapFitCase kBitmapFits[] = {
    {"cell_twice_the_largest_size", 64, 64, 32},
    {"cell_of_a_4k_display", 48, 54, 32},
    {"cell_exactly_the_largest_size", 16, 32, 32},
    {"cell_between_two_sizes", 30, 30, 28},
    {"cell_exactly_a_middle_size", 20, 20, 20},
    {"cell_narrower_than_the_largest_size", 13, 100, 24},
};

void PrintTo(const BitmapFitCase& row, std::ostream* out) {
    *out << row.name;
}

class BitmapFaceFit : public testing::TestWithParam<BitmapFitCase> {};

TEST_P(BitmapFaceFit, EndsAtTheLargestSizeThatFits) {
    const BitmapFitCase& fit = GetParam();
    FontCandidates candidates;
    {
        const WithFontConfiguration configuration(GLOOMHALL_BITMAP_FONT_CONFIG);
        candidates = MonospaceFontCandidates();
    }
    ASSERT_FALSE(candidates.bitmapOnly.empty());
    WindowFont font;
    ASSERT_TRUE(OpenWindowFontFace(font, candidates.bitmapOnly.front()))
        << candidates.bitmapOnly.front().file;
    FitFontToCell(font, fit.cellWidth, fit.cellHeight);
    EXPECT_EQ(TTF_FontHeight(font.font), fit.height);
    int advance = 0;
    TTF_GlyphMetrics32(font.font, U'M', nullptr, nullptr, nullptr, nullptr, &advance);
    EXPECT_LE(advance, fit.cellWidth);
    CloseWindowFont(font);
}

INSTANTIATE_TEST_SUITE_P(Terminus, BitmapFaceFit, testing::ValuesIn(kBitmapFits),
                         RowName<BitmapFitCase>);

}  // namespace
