// Frames of the title screen and its slow turn.
#include <gtest/gtest.h>

#include <cmath>

#include "game/column_pass.h"
#include "game/player_state.h"
#include "scripted_run.h"
#include "view_test_support.h"

namespace {

// Title set-up, then `frames` title frames of `ticks` each; the script ends on the title.
std::string TitleScript(int frames, int ticks) {
    std::string script = "0\n";
    for (int i = 0; i < frames; ++i) {
        script += std::to_string(ticks) + "\n";
    }
    return script;
}

TEST(TitleScreen, EveryFrameHasTitlePromptZeroAndTheTurningViewBehind) {
    const int frames = 12;
    const ScriptedRunResult run = RunProgramScript(TitleScript(frames, 2500000));  // 0.25 s
    float heading = 95.0f;
    for (int k = 1; k <= frames; ++k) {
        heading = heading + 0.25f * 0.07f;
        const std::vector<std::u16string> rows = TranscriptFrame(run.transcript, k);
        EXPECT_EQ(rows[0], u"Gloomhall: Descent" + std::u16string(102, u' ')) << "frame " << k;
        EXPECT_EQ(rows[1], std::u16string(120, u' '));
        EXPECT_EQ(rows[2].substr(0, 20), u"Press ENTER to start");
        EXPECT_EQ(rows[2][20], u'\0');
        EXPECT_EQ(rows[39][119], u'\0');

        // The rest is the title view from (1.0, 18.0) at this frame's heading.
        ScreenBuffer view;
        DrawColumnPass(view, BuildLevelMap(),
                       PlayerState{.x = 1.0f, .heading = heading, .y = 18.0f, .speed = 5.0f},
                       CastMode::Title, ShadePalette::Title);
        for (int row = 2; row < kScreenRows; ++row) {
            for (int col = row == 2 ? 21 : 0; col < (row == 39 ? 119 : 120); ++col) {
                ASSERT_EQ(rows[row][col], ScreenCell(view, col, row))
                    << "frame " << k << " cell " << col << "," << row;
            }
        }
    }
}

TEST(TitleScreen, TurnsAboutSevenHundredthsOfARadianPerSecond) {
    RunProgramScript(TitleScript(600, 166667));  // about 10 s at 60 frames per second
    EXPECT_NEAR(thePlayer.heading, 95.7f, 0.001f);
    EXPECT_EQ(thePlayer.x, 1.0f);
    EXPECT_EQ(thePlayer.y, 18.0f);
    EXPECT_EQ(thePlayer.speed, 5.0f);
}

TEST(TitleScreen, NeverSetsTheWindowTitle) {
    const ScriptedRunResult run = RunProgramScript(TitleScript(3, 166667));
    for (const std::string& event : TranscriptEvents(run.transcript)) {
        EXPECT_NE(event.rfind("title ", 0), 0u) << event;
    }
}

}  // namespace
