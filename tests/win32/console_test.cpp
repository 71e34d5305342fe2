// The console side of the Win32 backend against the real console: screen buffers, the one
// 4800-cell write of a frame, activation and the window title.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/win32_platform.h"

using namespace win32;

namespace {

// A frame of distinct cells: block and shade glyphs, letters and digits, so that any cell
// misplaced, dropped or narrowed to 8 bits shows up when the console is read back.
std::u16string DistinctFrame() {
    const std::u16string glyphs =
        u"\u2588\u2593\u2592\u2591 .-#*,Xabcdefghijklmnopqrstuvwxyz0123456789";
    std::u16string frame(kScreenCells, u' ');
    for (int cell = 0; cell < kScreenCells; ++cell) {
        frame[cell] = glyphs[(cell * 7 + cell / kScreenColumns) % glyphs.size()];
    }
    return frame;
}

// The game never sizes its buffers: it relies on a 120-column console. The test console (a
// pseudo-terminal) may have another size, so the test sets it, as the player's settings would.
void SizeForGame(HANDLE console) {
    const SMALL_RECT smallest{0, 0, 0, 0};
    SetConsoleWindowInfo(console, TRUE, &smallest);
    ASSERT_TRUE(SetConsoleScreenBufferSize(console, COORD{kScreenColumns, kScreenRows}))
        << "error " << GetLastError();
}

std::u16string ReadBack(HANDLE console, int count) {
    std::u16string cells(count, u'?');
    DWORD read = 0;
    EXPECT_TRUE(ReadConsoleOutputCharacterW(console, reinterpret_cast<wchar_t*>(cells.data()),
                                            static_cast<DWORD>(count), COORD{0, 0}, &read));
    cells.resize(read);
    return cells;
}

TEST(Win32Screen, HandlesAreNumberedInCreationOrderAndMapToDistinctConsoleBuffers) {
    const ScreenHandle first = CreateScreen();
    const ScreenHandle second = CreateScreen();
    EXPECT_GE(first, 1);
    EXPECT_EQ(second, first + 1);
    EXPECT_NE(ConsoleHandleOf(first), INVALID_HANDLE_VALUE);
    EXPECT_NE(ConsoleHandleOf(second), INVALID_HANDLE_VALUE);
    EXPECT_NE(ConsoleHandleOf(first), ConsoleHandleOf(second));
}

TEST(Win32Screen, HandlesNeverCreatedMapToNoConsoleBuffer) {
    const ScreenHandle last = CreateScreen();
    EXPECT_EQ(ConsoleHandleOf(0), INVALID_HANDLE_VALUE);
    EXPECT_EQ(ConsoleHandleOf(-1), INVALID_HANDLE_VALUE);
    EXPECT_EQ(ConsoleHandleOf(last + 1), INVALID_HANDLE_VALUE);
    // The game never checks a result: a write to such a handle must simply do nothing.
    const std::u16string frame = DistinctFrame();
    WriteScreen(last + 1, frame.data(), kScreenCells);
}

TEST(Win32Screen, AFrameFillsTheBufferRowAfterRowFromTheTopLeft) {
    const ScreenHandle screen = CreateScreen();
    const HANDLE console = ConsoleHandleOf(screen);
    SizeForGame(console);
    const std::u16string frame = DistinctFrame();
    WriteScreen(screen, frame.data(), kScreenCells);
    EXPECT_EQ(ReadBack(console, kScreenCells), frame);
}

TEST(Win32Screen, AZeroCellShowsAsAnEmptyCell) {
    const ScreenHandle screen = CreateScreen();
    const HANDLE console = ConsoleHandleOf(screen);
    SizeForGame(console);
    std::u16string frame = DistinctFrame();
    frame[kScreenCells - 1] = 0;
    frame[64] = 0;
    WriteScreen(screen, frame.data(), kScreenCells);
    const std::u16string shown = ReadBack(console, kScreenCells);
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(kScreenCells));
    for (const int cell : {64, kScreenCells - 1}) {
        EXPECT_TRUE(shown[cell] == 0 || shown[cell] == u' ') << "cell " << cell;
    }
    EXPECT_EQ(shown.substr(65, 100), frame.substr(65, 100));
}

TEST(Win32Screen, TheActivatedBufferIsTheOneTheConsoleShows) {
    const ScreenHandle screen = CreateScreen();
    SizeForGame(ConsoleHandleOf(screen));
    ActivateScreen(screen);
    const std::u16string frame = DistinctFrame();
    WriteScreen(screen, frame.data(), kScreenCells);
    // CONOUT$ always opens whichever buffer the console shows.
    const HANDLE shownBuffer =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(shownBuffer, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ReadBack(shownBuffer, kScreenCells), frame);
    CloseHandle(shownBuffer);
}

TEST(Win32Screen, TheWindowTitleIsSetAsGiven) {
    const std::u16string title = u"Gloomhall: Descent - FPS: 59.9999";
    SetWindowTitle(title.c_str());
    std::vector<wchar_t> shown(256, L'?');
    const DWORD length = GetConsoleTitleW(shown.data(), static_cast<DWORD>(shown.size()));
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(shown.data()), length), title);
}

}  // namespace
