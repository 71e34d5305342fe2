// Reads transcripts of scripted runs, and the tests' fixture files, with no platform involved.
#pragma once

#include <string>
#include <vector>

// The transcript's lines, without their line ends.
std::vector<std::string> TranscriptLines(const std::string& transcript);

// The event lines of a transcript: every line except the 40 rows after each "frame" line.
std::vector<std::string> TranscriptEvents(const std::string& transcript);

// The rows of the k-th frame line (counted from 1) of a transcript, as 16-bit text with the
// U+2400 picture turned back into 0 cells: 40 rows of 120 cells.
std::vector<std::u16string> TranscriptFrame(const std::string& transcript, int k);

// The text of a fixture file of the tests.
std::string ReadFixture(const std::string& name);

// The rows of the first frame a transcript presents to screen buffer `screen`, as
// TranscriptFrame gives them.
std::vector<std::u16string> FirstFrameOfScreen(const std::string& transcript, int screen);
