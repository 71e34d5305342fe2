/*
 * Splits a transcript into lines and separates event lines from the kScreenRows screen rows that
 * follow each "frame" line. It also decodes a frame's rows from UTF-8 into 16-bit cells and loads
 * fixture files from the fixtures directory. TranscriptFrame and FirstFrameOfScreen both find a
 * frame line and then decode the kScreenRows lines after it.
 */
#include "transcript_text.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/platform.h"

std::vector<std::string> TranscriptLines(const std::string& transcript) {
    std::vector<std::string> lines;
    std::istringstream in(transcript);
    // getline removes each '\n' and keeps a last line that has no line end. A final line end does
    // not add an empty line.
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> TranscriptEvents(const std::string& transcript) {
    const std::vector<std::string> lines = TranscriptLines(transcript);
    std::vector<std::string> events;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        events.push_back(lines[i]);
        if (lines[i].rfind("frame ", 0) == 0) {
            // Skips the frame's rows, and the loop's ++i then steps past the last of them. A frame
            // line near the end pushes i past the size, which ends the loop.
            i += kScreenRows;
        }
    }
    return events;
}

namespace {

// Decodes the UTF-8 the transcript writes (code points below U+10000 only).
std::u16string DecodeRow(const std::string& row) {
    std::u16string cells;
    for (std::size_t i = 0; i < row.size();) {
        const auto lead = static_cast<unsigned char>(row[i]);
        unsigned code;
        // The lead byte picks one, two or three bytes. For example, E2 90 80 gives (2 << 12) |
        // (0x10 << 6) | 0, which is 0x2400.
        if (lead < 0x80) {
            code = lead;
            i += 1;
        } else if (lead < 0xE0) {
            code = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(row[i + 1]) & 0x3Fu);
            i += 2;
        } else {
            code = ((lead & 0x0Fu) << 12) |
                   ((static_cast<unsigned char>(row[i + 1]) & 0x3Fu) << 6) |
                   (static_cast<unsigned char>(row[i + 2]) & 0x3Fu);
            i += 3;
        }
        // The visible U+2400 symbol the transcript uses for an empty cell becomes a 0 cell again,
        // so rows compare directly with screen buffers.
        cells += code == 0x2400 ? u'\0' : static_cast<char16_t>(code);
    }
    return cells;
}

}  // namespace

std::vector<std::u16string> TranscriptFrame(const std::string& transcript, int k) {
    const std::vector<std::string> lines = TranscriptLines(transcript);
    // The trailing space keeps "frame 1 " from matching the line "frame 12 ...".
    const std::string header = "frame " + std::to_string(k) + " ";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind(header, 0) == 0) {
            std::vector<std::u16string> rows;
            for (int row = 1; row <= kScreenRows; ++row) {
                // at() throws if the transcript ends before all the frame's rows.
                rows.push_back(DecodeRow(lines.at(i + row)));
            }
            return rows;
        }
    }
    throw std::runtime_error("transcript has no " + header);
}

std::string ReadFixture(const std::string& name) {
    // Opened in binary so line ends arrive unchanged for the byte-for-byte comparisons.
    std::ifstream in(std::string(GLOOMHALL_FIXTURES_DIR) + "/" + name, std::ios::binary);
    if (!in) {
        throw std::runtime_error("missing fixture " + name);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::u16string> FirstFrameOfScreen(const std::string& transcript, int screen) {
    for (const std::string& line : TranscriptEvents(transcript)) {
        std::istringstream fields(line);
        std::string word;
        int frame = 0;
        int presentedTo = 0;
        // Reads "frame <number> <screen>". Lines that do not start with a word and two integers
        // fail the extraction and are skipped.
        if (fields >> word >> frame >> presentedTo && word == "frame" && presentedTo == screen) {
            return TranscriptFrame(transcript, frame);
        }
    }
    std::string message = "transcript has no frame of screen ";
    message += std::to_string(screen);
    throw std::runtime_error(message);
}
