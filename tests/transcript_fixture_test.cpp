// Whole runs compared byte for byte with transcripts worked out independently by hand.
#include <gtest/gtest.h>

#include "scripted_run.h"

namespace {

class FixtureTranscript : public testing::TestWithParam<const char*> {};

TEST_P(FixtureTranscript, RunReproducesTheTranscriptExactly) {
    const std::string name = GetParam();
    const ScriptedRunResult run = RunProgramScript(ReadFixture(name + ".txt"));
    EXPECT_EQ(run.exitCode, 0);
    // Compare line by line first, so that a failure names the first differing line.
    const auto actual = TranscriptLines(run.transcript);
    const auto expected = TranscriptLines(ReadFixture(name + ".out"));
    for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) {
        ASSERT_EQ(actual[i], expected[i]) << "transcript line " << i + 1;
    }
    EXPECT_EQ(actual.size(), expected.size());
    EXPECT_EQ(run.transcript, ReadFixture(name + ".out"));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureTranscript,
                         testing::Values("enter-then-escape", "escape-pocket"));

}  // namespace
