// The platform seam: every service the game asks of the operating system.
//
// The game core (flow, render, game) calls only these free functions. Each backend folder
// implements all of them: posix/ (terminals), win32/ (the Windows console), window/ (an SDL2
// window), script/ (headless replay and tests) and counting/ (benchmarks, calls only counted).
// Every executable links exactly one backend. What backends share behind the seam lives beside
// this header (the console model, the key latches, the update throttle). The contract of each
// function is the comment under its declaration; a backend that cannot do something (no audio
// device, say) keeps the contract's visible promises and stays silent about the rest, because the
// game never examines a result.
#pragma once

#include <cstdint>

// A console screen buffer created by CreateScreen. Handles are small positive integers,
// numbered 1, 2, ... in creation order; they are never closed.
using ScreenHandle = int;

// Screen geometry shared by every backend: cells are 16-bit text, row-major.
inline constexpr int kScreenColumns = 120;
inline constexpr int kScreenRows = 40;
inline constexpr int kScreenCells = kScreenColumns * kScreenRows;

// Virtual-key codes of the keys the game reads (the Windows values, used by every backend).
inline constexpr int kKeyTab = 0x09;
inline constexpr int kKeyEnter = 0x0D;
inline constexpr int kKeyEscape = 0x1B;
inline constexpr int kKeySpace = 0x20;
inline constexpr int kKeyLeft = 0x25;
inline constexpr int kKeyRight = 0x27;
inline constexpr int kKey1 = 0x31;
inline constexpr int kKey2 = 0x32;
inline constexpr int kKeyF = 0x46;
inline constexpr int kKeyS = 0x53;
inline constexpr int kKeyW = 0x57;
inline constexpr int kKeyLeftShift = 0xA0;
inline constexpr int kKeyRightShift = 0xA1;

// Bits of a KeyState result.
inline constexpr std::uint16_t kKeyDownBit = 0x8000;
inline constexpr std::uint16_t kKeyPressedBit = 0x0001;

// Sound request flag words: a file name, played asynchronously, once or looping.
inline constexpr unsigned kSoundFileName = 0x20000;
inline constexpr unsigned kSoundLoop = 0x8;
inline constexpr unsigned kSoundAsync = 0x1;
inline constexpr unsigned kSoundOnce = kSoundFileName | kSoundAsync;                  // 0x20001
inline constexpr unsigned kSoundLooping = kSoundFileName | kSoundLoop | kSoundAsync;  // 0x20009

// The unit of ClockNow: 100-nanosecond ticks, ten million a second.
inline constexpr std::int64_t kClockTicksPerSecond = 10'000'000;
inline constexpr std::int64_t kClockTicksPerMillisecond = kClockTicksPerSecond / 1000;

ScreenHandle CreateScreen();
// Creates a new 120 x 40 screen buffer that is not yet visible and returns its handle.
// Its cells start blank.

void ActivateScreen(ScreenHandle screen);
// Makes `screen` the visible buffer in place of the normal console or the previous buffer.
// What it shows appears at once: it has reached the display, after everything presented before
// it, when the call returns. Nothing is drawn over it until the next WriteScreen.

void WriteScreen(ScreenHandle screen, const char16_t* cells, int count);
// Places `count` cells (at most kScreenCells) row after row from the top-left cell of `screen`.
// A cell holding 0 shows as an empty cell. The caller's array is not kept. Cells written to the
// visible buffer reach the display at most once per display refresh, the newest winning: at this
// call when a refresh has passed since the previous update, else at the first ClockNow after
// one has (a terminal that is slow to read gets them once it has taken the update before). Cells
// overwritten meanwhile may never be shown. A backend without such a pace shows them at once.

void SetWindowTitle(const char16_t* title);
// Sets the window title to the zero-terminated text `title`. The text is copied. Titles reach the
// display at most once per kTitleIntervalTicks (update_throttle.h), the newest winning: by the
// first ClockNow after that interval has passed since the previous one did. A backend without
// such a pace sets it at once.

void ClearConsole();
// Clears the normal console (used only before any screen buffer exists) and puts the cursor at
// its top-left corner. The cleared console is visible before the call returns.

void PrintText(const char* text);
// Writes narrow text to the normal console at the cursor, with no line end. It is visible
// before the call returns.

std::int16_t KeyState(int virtualKey);
// The state of one key: kKeyDownBit while it is down, kKeyPressedBit if it was pressed since the
// previous query of this key (the query clears that latch). A backend that reads input from a
// stream (the terminal, the script) takes it in only when ClockNow is called (and while SleepMs
// waits), so the queries of one frame see one snapshot of the keyboard apart from the latches
// that they clear.

void PlaySoundFile(const char16_t* path, unsigned flags);
// Requests the sound file `path` (relative to the working directory) with a flag word made of
// the kSound* bits. It returns at once. The request replaces whatever sound is playing; with
// kSoundLoop the sound repeats until the next request. A file that cannot be played gives
// silence; nothing is reported.

std::int64_t ClockNow();
// The current time in 100-nanosecond ticks (kClockTicksPerSecond a second). The terminal,
// console and window backends read a steady clock, which setting the system's time does not move.
// Also the moment at which the backend takes in the keyboard input that has arrived since the
// previous call (see KeyState); the game calls it once when a stage sets up and once at the top of
// every frame.

void SleepMs(int milliseconds);
// Waits `milliseconds` before returning.

[[noreturn]] void EndProcess(int code);
// Ends the process with exit status `code`, leaving the console as it was before the game.
// Backends with threads of their own (a window's, an audio library's) park the game's thread,
// put the display back, and end through EndProcessNow (process_end.h), which runs no static
// destructors: what those threads still use is never freed under them. The console build ends
// through the runtime's exit, as its platform names it.
