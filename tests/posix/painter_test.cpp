// The painter's bytes fed into a real terminal emulator must reproduce the frame.
#include "platform/posix/painter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "emulated_terminal.h"
#include "platform/posix/frame_diff.h"

using namespace posix;

namespace {

using Frame = std::array<char16_t, kScreenCells>;

// Glyphs of the game's frames, plus 0 (shown blank) and ASCII of the overlays.
constexpr char16_t kGlyphs[] = {0,    u' ', u'\u2588', u'\u2593', u'\u2592', u'\u2591',
                                u'#', u'.', u'*',      u'X',      u'-',      u'\\'};

// Index by `random() % 12` over kGlyphs, so the 0 entry appears in frames and exercises the rule
// that 0 is shown as a blank.
char16_t RandomGlyph(std::mt19937& random) {
    return kGlyphs[random() % std::size(kGlyphs)];
}

Frame RandomFrame(std::mt19937& random) {
    // The frame starts uninitialised and every one of the kScreenCells cells is then drawn from
    // the generator. So a fixed seed gives the same frames on every run, and a failing step can be
    // reproduced.
    Frame frame;
    for (char16_t& cell : frame) {
        cell = RandomGlyph(random);
    }
    return frame;
}

// A frame that differs from `frame` in a few runs, as consecutive game frames do.
Frame Changed(Frame frame, std::mt19937& random) {
    // From 0 to 19 runs, each starting anywhere and 0 to 29 cells long. A zero run count or zero
    // lengths can return the frame unchanged, which exercises the no-change path.
    const int runs = static_cast<int>(random() % 20);
    for (int run = 0; run < runs; ++run) {
        const int start = static_cast<int>(random() % kScreenCells);
        const int length = static_cast<int>(random() % 30);
        // Runs cross row ends because the frame is flat, and they are clipped at kScreenCells
        // rather than wrapping to the start.
        for (int cell = start; cell < std::min(start + length, kScreenCells); ++cell) {
            frame[cell] = RandomGlyph(random);
        }
    }
    return frame;
}

// What the terminal must show: the frame in the top-left corner, 0 as blank, clipped, and the
// size line on the last visible row when the terminal is smaller than the frame.
std::vector<std::u16string> ExpectedRows(const Frame& frame, TerminalSize size) {
    // Every row starts as spaces at the terminal's size. A terminal wider or taller than the frame
    // therefore expects blanks outside the top-left block.
    std::vector<std::u16string> rows(size.rows, std::u16string(size.columns, u' '));
    for (int row = 0; row < std::min(size.rows, kScreenRows); ++row) {
        for (int col = 0; col < std::min(size.columns, kScreenColumns); ++col) {
            const char16_t cell = frame[row * kScreenColumns + col];
            rows[row][col] = cell == 0 ? u' ' : cell;
        }
    }
    if (size.columns < kScreenColumns || size.rows < kScreenRows) {
        // The size line goes on the last row that both the terminal and the frame have, e.g.
        // min(size.rows, kScreenRows) - 1. It overwrites that row's frame cells and is cut to the
        // visible width or padded with spaces.
        const int messageRow = std::min(size.rows, kScreenRows) - 1;
        const std::u16string message = TooSmallMessage(size);
        for (int col = 0; col < std::min(size.columns, kScreenColumns); ++col) {
            rows[messageRow][col] = col < static_cast<int>(message.size()) ? message[col] : u' ';
        }
    }
    return rows;
}

// "" when the screens match, else where they first differ.
std::string FirstDifference(const std::vector<std::u16string>& shown,
                            const std::vector<std::u16string>& expected) {
    // Row counts are compared first, because the cell loop below indexes expected[row] for every
    // row of shown.
    if (shown.size() != expected.size()) {
        return "row counts " + std::to_string(shown.size()) + " vs " +
               std::to_string(expected.size());
    }
    for (std::size_t row = 0; row < shown.size(); ++row) {
        // Looping to the longer row and using -1 for a missing column turns a short row into a
        // reported difference instead of a silent pass.
        for (std::size_t col = 0; col < std::max(shown[row].size(), expected[row].size()); ++col) {
            const int got = col < shown[row].size() ? shown[row][col] : -1;
            const int want = col < expected[row].size() ? expected[row][col] : -1;
            if (got != want) {
                return "row " + std::to_string(row) + " column " + std::to_string(col) +
                       ": shows " + std::to_string(got) + ", expected " + std::to_string(want);
            }
        }
    }
    return "";
}

// Paints what is due at `now` into the emulator, through `queue`; returns the bytes written.
std::size_t Paint(Painter& painter, OutputQueue& queue, EmulatedTerminal& terminal,
                  std::int64_t now, bool force = true) {
    std::size_t written = 0;
    // This sink takes every byte it is offered and says so, so the queue drains within this call.
    // `written` sums the sizes of all the calls.
    ServicePainter(painter, queue, now, force, [&](std::string_view bytes) {
        terminal.Feed(bytes);
        written += bytes.size();
        return bytes.size();
    });
    return written;
}

// The sizes include the exact frame size, one column short, one row short, a much smaller size
// (clip plus size line) and larger sizes (blank margins).
const TerminalSize kSizes[] = {{120, 40}, {132, 50}, {80, 24}, {119, 40},
                               {120, 39}, {60, 10},  {200, 60}};

class RandomFrameSequences : public testing::TestWithParam<bool> {};

TEST_P(RandomFrameSequences, EmulatorShowsEveryFrameAfterThePaintersBytes) {
    // The fixed seed makes the 300-step sequence the same on each run.
    std::mt19937 random(2026);
    Painter painter;
    painter.synchronizedOutput = GetParam();
    const int screens[] = {CreatePainterScreen(painter), CreatePainterScreen(painter)};
    Frame frames[2] = {RandomFrame(random), RandomFrame(random)};
    for (int screen = 0; screen < 2; ++screen) {
        WritePainterScreen(painter, screens[screen], frames[screen].data(), kScreenCells);
    }
    EmulatedTerminal terminal(kScreenRows, kScreenColumns);
    OutputQueue queue;
    int active = 0;
    ActivatePainterScreen(painter, screens[active]);
    std::int64_t now = 0;
    for (int step = 0; step < 300; ++step) {
        // Out of 20: 0 swaps the active screen, 1 resizes both the emulator and the painter, 2
        // edits the hidden screen, and the rest edit the shown one.
        const auto choice = random() % 20;
        if (choice == 0) {
            active = 1 - active;
            ActivatePainterScreen(painter, screens[active]);
        } else if (choice == 1) {
            const TerminalSize size = kSizes[random() % std::size(kSizes)];
            terminal.Resize(size.rows, size.columns);
            InvalidateTerminal(painter, size);
        } else {
            // An edit to the hidden screen must not change the terminal, since the check below
            // compares against frames[active] only.
            const int target = (choice == 2) ? 1 - active : active;  // sometimes the hidden one
            frames[target] = Changed(frames[target], random);
            WritePainterScreen(painter, screens[target], frames[target].data(), kScreenCells);
        }
        // Each step advances a full update interval and paints with force on, so every step is due
        // for an update. The ASSERT stops at the first divergence, because later steps would only
        // repeat it.
        now += kMinUpdateIntervalTicks;
        Paint(painter, queue, terminal, now);
        ASSERT_EQ(FirstDifference(terminal.Rows(), ExpectedRows(frames[active], painter.size)), "")
            << "step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutSynchronizedOutput, RandomFrameSequences, testing::Bool());

TEST(Painter, RepeatedFrameWritesNothing) {
    std::mt19937 random(7);
    Painter painter;
    painter.synchronizedOutput = true;
    const int screen = CreatePainterScreen(painter);
    EmulatedTerminal terminal(kScreenRows, kScreenColumns);
    OutputQueue queue;
    ActivatePainterScreen(painter, screen);
    const Frame frame = RandomFrame(random);
    WritePainterScreen(painter, screen, frame.data(), kScreenCells);
    // The first paint must send something. The second, with identical cells at the next interval,
    // must send zero bytes, so rewriting the same frame by itself triggers no output.
    EXPECT_GT(Paint(painter, queue, terminal, kMinUpdateIntervalTicks), 0u);
    WritePainterScreen(painter, screen, frame.data(), kScreenCells);
    EXPECT_EQ(Paint(painter, queue, terminal, 2 * kMinUpdateIntervalTicks), 0u);
}

TEST(Painter, NeverSendsControlCodesFromCells) {
    Frame frame;
    frame.fill(u'\x1b');
    ShownScreen shown;
    std::string bytes;
    ComposeFrameUpdate(shown, frame.data(), TerminalSize{120, 40}, false, bytes);
    // The search starts at offset 7, so an ESC inside the leading clear sequence is allowed. An
    // ESC anywhere after it would mean a cell's control character reached the terminal.
    EXPECT_EQ(bytes.find('\x1b', 7), std::string::npos) << "only the clear sequence has ESC";
}

TEST(Painter, SendsAtMostOneUpdatePerIntervalAndTheNewestFrameWins) {
    Painter painter;
    const int screen = CreatePainterScreen(painter);
    EmulatedTerminal terminal(kScreenRows, kScreenColumns);
    OutputQueue queue;
    ActivatePainterScreen(painter, screen);
    // This first paint at time 0 settles the initial update, so the calls below test only the
    // interval rule.
    Paint(painter, queue, terminal, 0);
    Frame older;
    older.fill(u'a');
    Frame newer;
    newer.fill(u'b');
    WritePainterScreen(painter, screen, older.data(), kScreenCells);
    // One tick before the interval ends, with force off, nothing goes out even though a frame is
    // waiting.
    EXPECT_EQ(Paint(painter, queue, terminal, kMinUpdateIntervalTicks - 1, false), 0u);
    WritePainterScreen(painter, screen, newer.data(), kScreenCells);
    // At the interval the update is sent, and the emulator shows the newer frame: the older write
    // was replaced before it was ever sent.
    EXPECT_GT(Paint(painter, queue, terminal, kMinUpdateIntervalTicks, false), 0u);
    EXPECT_EQ(FirstDifference(terminal.Rows(), ExpectedRows(newer, painter.size)), "");
}

TEST(Painter, UnfinishedUpdateIsFinishedBeforeANewOneIsComposed) {
    std::mt19937 random(11);
    Painter painter;
    const int screen = CreatePainterScreen(painter);
    EmulatedTerminal terminal(kScreenRows, kScreenColumns);
    OutputQueue queue;
    ActivatePainterScreen(painter, screen);
    std::int64_t now = 0;
    Frame frame = RandomFrame(random);
    // Only the accepted prefixes are appended. Feeding their concatenation to the emulator checks
    // that each partial write resumes exactly where the last one stopped.
    std::string stream;  // everything the slow terminal took, in order
    for (int step = 0; step < 50; ++step) {
        frame = Changed(frame, random);
        WritePainterScreen(painter, screen, frame.data(), kScreenCells);
        now += kMinUpdateIntervalTicks;
        // A slow terminal that takes at most 700 bytes per call.
        ServicePainter(painter, queue, now, false, [&](std::string_view bytes) {
            const std::size_t taken = std::min<std::size_t>(bytes.size(), 700);
            stream.append(bytes.substr(0, taken));
            return taken;
        });
    }
    terminal.Feed(stream);
    // The drain loop ends once no queued bytes remain and no changed frame is pending. The final
    // frame must then be what the emulator shows.
    while (!QueueDrained(queue) || painter.frameThrottle.changed) {
        now += kMinUpdateIntervalTicks;
        Paint(painter, queue, terminal, now, false);
    }
    EXPECT_EQ(FirstDifference(terminal.Rows(), ExpectedRows(frame, painter.size)), "");
}

TEST(Painter, BytesQueuedBeforeAnUpdateGoOutWholeBeforeItIsComposed) {
    Painter painter;
    const int screen = CreatePainterScreen(painter);
    ActivatePainterScreen(painter, screen);
    Frame frame;
    frame.fill(u'a');
    WritePainterScreen(painter, screen, frame.data(), kScreenCells);
    OutputQueue queue;
    const std::string focusReportsOn = "\x1b[?1004h";  // queued by the session before the frame
    Enqueue(queue, focusReportsOn);
    std::string stream;
    // A terminal that takes 3 bytes per call: the first call takes a part of the mode only.
    auto slow = [&](std::string_view bytes) {
        const std::size_t taken = std::min<std::size_t>(bytes.size(), 3);
        stream.append(bytes.substr(0, taken));
        return taken;
    };
    std::int64_t now = 0;
    // With 3 bytes per call, part of the 8-byte mode is still queued after this call.
    // frameThrottle.changed still being true shows that the frame was not composed behind it.
    ServicePainter(painter, queue, now, true, slow);
    EXPECT_TRUE(painter.frameThrottle.changed) << "no update composed behind unsent bytes";
    while (!QueueDrained(queue) || painter.frameThrottle.changed) {
        now += kMinUpdateIntervalTicks;
        ServicePainter(painter, queue, now, false, slow);
    }
    // The stream must begin with the whole mode, not with frame bytes interleaved into it.
    EXPECT_EQ(stream.substr(0, focusReportsOn.size()), focusReportsOn);
    EmulatedTerminal terminal(kScreenRows, kScreenColumns);
    terminal.Feed(stream);
    EXPECT_EQ(FirstDifference(terminal.Rows(), ExpectedRows(frame, painter.size)), "");
}

TEST(Painter, TitleIsCoalescedToTheLatestText) {
    Painter painter;
    OutputQueue queue;
    std::string sent;
    auto capture = [&](std::string_view bytes) {
        sent.append(bytes);
        return bytes.size();
    };
    const std::int64_t start = 1000 * kTitleIntervalTicks;
    SetPainterTitle(painter, u"first");
    // The first title goes out at once, wrapped as the OSC 2 set-title sequence ended by ESC
    // backslash.
    ServicePainter(painter, queue, start, false, capture);
    EXPECT_EQ(sent, "\x1b]2;first\x1b\\");
    sent.clear();
    SetPainterTitle(painter, u"second");
    SetPainterTitle(painter, u"third");
    // Within one title interval of the last send nothing goes out, although two titles were set
    // since.
    ServicePainter(painter, queue, start + kTitleIntervalTicks - 1, false, capture);
    EXPECT_EQ(sent, "");
    // At exactly one interval only the latest text, "third", is sent; "second" is dropped.
    ServicePainter(painter, queue, start + kTitleIntervalTicks, false, capture);
    EXPECT_EQ(sent, "\x1b]2;third\x1b\\");
    sent.clear();
    SetPainterTitle(painter, u"third");
    // Setting the text that was last sent leaves nothing due, even after waiting two more
    // intervals.
    ServicePainter(painter, queue, start + 3 * kTitleIntervalTicks, false, capture);
    EXPECT_EQ(sent, "") << "an unchanged title is not sent again";
}

}  // namespace
