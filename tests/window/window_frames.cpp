/*
 * Builds the window tests' reference frames from the enter-then-escape fixture's transcript,
 * copying the first frame of a given screen into one flat array of cells.
 */
#include "window_frames.h"

#include <algorithm>
#include <string>
#include <vector>

#include "transcript_text.h"

namespace {

constexpr ScreenHandle kTitleScreen = 1;
constexpr ScreenHandle kGameScreen = 2;

FrameCells FirstFrameOf(ScreenHandle screen) {
    const std::vector<std::u16string> rows =
        FirstFrameOfScreen(ReadFixture("enter-then-escape.out"), screen);
    FrameCells cells{};
    for (int row = 0; row < kScreenRows; ++row) {
        // Row r fills the cells from r * kScreenColumns on; a row shorter than the screen leaves
        // its remaining cells zero, from the zeroed array.
        std::copy(rows[row].begin(), rows[row].end(), cells.begin() + row * kScreenColumns);
    }
    return cells;
}

}  // namespace

FrameCells FirstTitleFrame() {
    return FirstFrameOf(kTitleScreen);
}

FrameCells FirstGameFrame() {
    return FirstFrameOf(kGameScreen);
}
