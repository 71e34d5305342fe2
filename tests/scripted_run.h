// Runs the whole program in-process on the scripted platform and reads its transcript back.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/script/script_platform.h"

struct ScriptedRunResult {
    std::string transcript;
    int exitCode;
};

// Runs the program from its entry point with `scriptText` as the script.
ScriptedRunResult RunProgramScript(const std::string& scriptText);

// The same, with the transcript written to `transcript`; returns how the run ended.
ScriptedRunEnded RunProgramScriptInto(const std::string& scriptText, std::ostream& transcript);

// The transcript's lines, without their line ends.
std::vector<std::string> TranscriptLines(const std::string& transcript);

// The event lines of a transcript: every line except the 40 rows after each "frame" line.
std::vector<std::string> TranscriptEvents(const std::string& transcript);

// The rows of the k-th frame line (counted from 1) of a transcript, as 16-bit text with the
// U+2400 picture turned back into 0 cells: 40 rows of 120 cells.
std::vector<std::u16string> TranscriptFrame(const std::string& transcript, int k);

// The text of a fixture file of the tests.
std::string ReadFixture(const std::string& name);
