// What the game asks a terminal at start-up, what it learns from the answers, and the escape
// sequences that turn the terminal's modes on and off. Pure: no terminal is touched here.
#pragma once

#include <string>

#include "platform/posix/key_decoder.h"

namespace posix {

// What the start-up probe found out about the terminal.
struct TerminalFeatures {
    bool answers = false;             // it answered the device-attributes request
    bool kittyKeyboard = false;       // it answered CSI ? u
    bool synchronizedOutput = false;  // it knows mode 2026
    int win32InputMode = 0;           // its DECRQM state of mode 9001 (0: unknown mode)
};

// How the terminal will report keys.
enum class KeyReports {
    BytesOnly,       // characters only; releases are inferred
    KittyProtocol,   // press, repeat and release events
    Win32InputMode,  // Windows key records, down and up
};

// Kitty keyboard flags, synchronized output, win32-input-mode, then the device attributes, which
// every terminal answers and answers last.
inline constexpr char kStartupProbe[] = "\x1b[?u\x1b[?2026$p\x1b[?9001$p\x1b[c";
inline constexpr char kDeviceAttributesRequest[] = "\x1b[c";

// The alternate screen, cursor hidden, no line wrap; and back, ending any synchronized update
// left open.
inline constexpr char kTakeScreen[] = "\x1b[?1049h\x1b[?25l\x1b[?7l";
inline constexpr char kGiveBackScreen[] = "\x1b[?2026l\x1b[?7h\x1b[?25h\x1b[?1049l";

// The best the terminal has: the kitty protocol first, then win32-input-mode, else bytes.
KeyReports ChooseKeyReports(const TerminalFeatures& features);

// Notes what an answer to the start-up probe says. Returns true on the device-attributes
// answer, after which no other answer is coming.
bool TakeProbeAnswer(TerminalFeatures& features, const InputEvent& event);

// Bytes that turn modes on, and the bytes that turn the same modes off again.
struct ModeSwitch {
    std::string on;
    std::string off;
};

// The game's modes on a terminal with `features`: the window title saved, focus reports, and the
// key reports that ChooseKeyReports picks. A win32-input-mode already on is left alone, so that
// turning the modes off leaves the terminal as it was found.
ModeSwitch GameModes(const TerminalFeatures& features);

}  // namespace posix
