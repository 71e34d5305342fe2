// Implements the platform seam with the Windows console, keyboard, sound and process calls: the
// game's screen text, key codes and sound flag words go to them unchanged.
#include "platform/win32/win32_platform.h"

#include <mmsystem.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <vector>

namespace win32 {

namespace {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, kClockTicksPerSecond>>;

// The console handles in creation order: ScreenHandle n is consoleHandles[n - 1].
std::vector<HANDLE> consoleHandles;

const wchar_t* AsWide(const char16_t* text) {
    // wchar_t is 16-bit UTF-16 on Windows, so the game's text goes to the W calls unchanged.
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    return reinterpret_cast<const wchar_t*>(text);
}

}  // namespace

HANDLE ConsoleHandleOf(ScreenHandle screen) {
    if (screen < 1 || screen > static_cast<int>(consoleHandles.size())) {
        return INVALID_HANDLE_VALUE;
    }
    return consoleHandles[screen - 1];
}

}  // namespace win32

using namespace win32;

ScreenHandle CreateScreen() {
    consoleHandles.push_back(CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                                       CONSOLE_TEXTMODE_BUFFER, nullptr));
    return static_cast<ScreenHandle>(consoleHandles.size());
}

void ActivateScreen(ScreenHandle screen) {
    SetConsoleActiveScreenBuffer(ConsoleHandleOf(screen));
}

void WriteScreen(ScreenHandle screen, const char16_t* cells, int count) {
    DWORD written = 0;
    WriteConsoleOutputCharacterW(ConsoleHandleOf(screen), AsWide(cells), static_cast<DWORD>(count),
                                 COORD{0, 0}, &written);
}

void SetWindowTitle(const char16_t* title) {
    SetConsoleTitleW(AsWide(title));
}

void ClearConsole() {
    std::system("cls");
}

void PrintText(const char* text) {
    std::cout << text << std::flush;
}

std::int16_t KeyState(int virtualKey) {
    return GetAsyncKeyState(virtualKey);
}

void PlaySoundFile(const char16_t* path, unsigned flags) {
    PlaySoundW(AsWide(path), nullptr, flags);
}

std::int64_t ClockNow() {
    // The steady clock (the performance counter): setting the system time never moves it.
    return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SleepMs(int milliseconds) {
    Sleep(static_cast<DWORD>(milliseconds));
}

void EndProcess(int code) {
    std::exit(code);
}
