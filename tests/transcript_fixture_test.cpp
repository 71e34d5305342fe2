// Whole runs compared byte for byte with transcripts computed from the game's rules independently
// of this program.
#include <gtest/gtest.h>

#include "scripted_run.h"

namespace {

// Each parameter is a fixture base name: the run script is read from name.txt and the expected
// transcript from name.out.
class FixtureTranscript : public testing::TestWithParam<const char*> {};

TEST_P(FixtureTranscript, RunReproducesTheTranscriptExactly) {
    const std::string name = GetParam();
    const ScriptedRunResult run = RunProgramScript(ReadFixture(name + ".txt"));
    EXPECT_EQ(run.exitCode, 0);
    // Compare line by line first, so that a failure names the first differing line.
    const auto actual = TranscriptLines(run.transcript);
    const auto expected = TranscriptLines(ReadFixture(name + ".out"));
    // Only the lines both transcripts share are compared here. ASSERT_EQ stops at the first
    // mismatch, so the message names that line, and the size check afterwards reports lines that
    // are missing or extra.
    for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) {
        ASSERT_EQ(actual[i], expected[i]) << "transcript line " << i + 1;
    }
    EXPECT_EQ(actual.size(), expected.size());
    // The whole-text comparison also catches what splitting into lines hides, such as whether the
    // text ends with a line end.
    EXPECT_EQ(run.transcript, ReadFixture(name + ".out"));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureTranscript,
                         testing::Values("enter-then-escape", "escape-pocket"));

}  // namespace

namespace {

// The frame presented right after the first shot sound of a run, and the one before it.
struct ShotFrames {
    // The number of the first frame line after the first shot sound. It stays 0 while no shot has
    // been seen, and the test rejects that with ASSERT_GT.
    int shotFrame = 0;
    // Every matching shot event in order, so the test can require that exactly one shot was fired.
    std::vector<std::string> shots;
};

ShotFrames FindShot(const std::string& transcript) {
    ShotFrames found;
    // TranscriptEvents skips each frame's screen rows, so only event lines and frame lines are
    // scanned here.
    for (const std::string& event : TranscriptEvents(transcript)) {
        if (event == "sound Audio/pistol.wav 0x20001" ||
            event == "sound Audio/shotgun.wav 0x20001") {
            found.shots.push_back(event);
        }
        if (!found.shots.empty() && found.shotFrame == 0 && event.rfind("frame ", 0) == 0) {
            // Frame lines begin "frame " followed by the number, and std::stoi reads that leading
            // number and ignores the rest of the line.
            found.shotFrame = std::stoi(event.substr(6));
        }
    }
    return found;
}

TEST(EscapeFromThePocket, OneShotOpensTheBlockOnThatFramesMapAndView) {
    const std::string script = ReadFixture("escape-pocket.txt");
    for (const bool shotgun : {false, true}) {
        std::string variant = script;
        if (shotgun) {
            const std::string push = "166667 -LEFT +W\n";
            // The fixture must contain this line. Its first occurrence gains " ^2", and that is
            // the only difference in the shotgun run.
            variant.replace(variant.find(push), push.size(), "166667 -LEFT +W ^2\n");
        }
        const ScriptedRunResult run = RunProgramScript(variant);
        const ShotFrames shot = FindShot(run.transcript);
        const std::string expected =
            shotgun ? "sound Audio/shotgun.wav 0x20001" : "sound Audio/pistol.wav 0x20001";
        EXPECT_EQ(shot.shots, std::vector<std::string>{expected});
        // Must be above 1 so that shotFrame - 1 is still a frame; frames are numbered from 1.
        ASSERT_GT(shot.shotFrame, 1);

        const auto before = TranscriptFrame(run.transcript, shot.shotFrame - 1);
        const auto after = TranscriptFrame(run.transcript, shot.shotFrame);
        EXPECT_EQ(before[29][6], u'#');  // map cell (6, 19) on screen row 29
        EXPECT_EQ(after[29][6], u'.');
        EXPECT_EQ(after[30][6], u'X') << "the player has not moved";
        EXPECT_NE(before[20].substr(30, 60), after[20].substr(30, 60))
            << "the view already looks through the opening";

        // Fifteen frames on, the player marker should have moved up one screen row, from 29 to 28.
        const auto later = TranscriptFrame(run.transcript, shot.shotFrame + 15);
        EXPECT_EQ(later[28][6], u'X') << "walked on into row 18";
    }
}

}  // namespace
