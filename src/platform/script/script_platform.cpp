// Implements the platform seam from a script, for replay and tests.
#include "platform/script/script_platform.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/console_model.h"
#include "platform/key_latch.h"
#include "platform/platform.h"
#include "platform/process_end.h"
#include "platform/utf8.h"

namespace script {

namespace {

constexpr char16_t kNullCellPicture = u'\u2400';

struct ScriptedRun {
    Script script;
    std::size_t nextLineAt = 0;  // offset of the next clock line in script.clockLines
    std::int64_t clock = 0;
    KeyLatches keys{};
    ConsoleModel console;
    int frameCount = 0;
    std::ostream* transcript = nullptr;
    bool throwAtEnd = false;
};

ScriptedRun run;

[[noreturn]] void EndRun(int code, std::string error) {
    if (run.throwAtEnd) {
        throw ScriptedRunEnded{code, std::move(error)};
    }
    if (!error.empty()) {
        std::cerr << "gloomhall-headless: " << error << '\n';
    }
    EndProcessNow(code);
}

// Called right after the transcript stream failed, while errno still names the cause.
[[noreturn]] void EndWithFailedTranscript() {
    const int cause = errno;
    const std::string reason =
        cause != 0 ? std::generic_category().message(cause) : "the output stream failed";
    EndRun(kTranscriptFailedStatus, "cannot write the transcript: " + reason);
}

// Every transcript write goes through here and is checked at once: a run whose transcript is
// incomplete must not end as a success, and running on after a failed write is wasted.
void Write(std::string_view text) {
    errno = 0;
    run.transcript->write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!*run.transcript) {
        EndWithFailedTranscript();
    }
}

void WriteLine(std::string_view event, const std::string& value) {
    Write(std::string(event) + ' ' + value + '\n');
}

[[noreturn]] void FinishRun(int code) {
    errno = 0;
    run.transcript->flush();
    if (!*run.transcript) {
        EndWithFailedTranscript();
    }
    EndRun(code, "");
}

std::string LowerHex(unsigned value) {
    std::array<char, 2 * sizeof value> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value, 16);
    return std::string(digits.data(), written.ptr);
}

// The next clock line; ReadScript has checked that it parses.
ScriptLine TakeScriptLine() {
    const std::string_view lines = run.script.clockLines;
    const std::size_t end = lines.find('\n', run.nextLineAt);
    const ScriptLine line = ParseScriptLine(lines.substr(run.nextLineAt, end - run.nextLineAt));
    run.nextLineAt = end + 1;
    return line;
}

void ApplyChange(const KeyChange& change) {
    switch (change.kind) {
        case KeyChangeKind::Down:
            ApplyKeyAction(run.keys, change.virtualKey, KeyAction::Down);
            break;
        case KeyChangeKind::Up:
            ApplyKeyAction(run.keys, change.virtualKey, KeyAction::Release);
            break;
        case KeyChangeKind::Tap:
            ApplyKeyAction(run.keys, change.virtualKey, KeyAction::Press);
            ApplyKeyAction(run.keys, change.virtualKey, KeyAction::Release);
            break;
    }
}

void WriteFrameRows(const ScreenCells& cells) {
    constexpr std::size_t kMostRowBytes = 3 * kScreenCells + kScreenRows;  // UTF-8 of 16-bit cells
    std::string rows;
    rows.reserve(kMostRowBytes);
    for (int row = 0; row < kScreenRows; ++row) {
        for (int col = 0; col < kScreenColumns; ++col) {
            const char16_t cell = cells[row * kScreenColumns + col];
            AppendUtf8(rows, cell == 0 ? kNullCellPicture : cell);
        }
        rows += '\n';
    }
    Write(rows);
}

}  // namespace

void StartScriptedRun(Script script, std::ostream& transcript) {
    const bool throwAtEnd = run.throwAtEnd;
    run = ScriptedRun{};
    run.script = std::move(script);
    run.transcript = &transcript;
    run.throwAtEnd = throwAtEnd;
}

void EndRunsByThrowing(bool enabled) {
    run.throwAtEnd = enabled;
}

}  // namespace script

using namespace script;

ScreenHandle CreateScreen() {
    const ScreenHandle handle = AddScreenBuffer(run.console);
    WriteLine("create", std::to_string(handle));
    return handle;
}

// Calls with a handle that CreateScreen never returned change nothing, as in every backend, and
// leave no line: the transcript shows what the console did.
void ActivateScreen(ScreenHandle screen) {
    if (ShowScreenBuffer(run.console, screen)) {
        WriteLine("activate", std::to_string(screen));
    }
}

void WriteScreen(ScreenHandle screen, const char16_t* cells, int count) {
    if (WriteScreenBuffer(run.console, screen, cells, count)) {
        WriteLine("frame", std::to_string(++run.frameCount) + ' ' + std::to_string(screen));
        WriteFrameRows(run.console.cells[screen]);
    }
}

void SetWindowTitle(const char16_t* title) {
    WriteLine("title", ToUtf8(title));
}

void ClearConsole() {
    ClearNormalConsole(run.console);
    Write("cls\n");
}

void PrintText(const char* text) {
    PrintToNormalConsole(run.console, text);
    WriteLine("print", text);
}

std::int16_t KeyState(int virtualKey) {
    return TakeKeyState(run.keys, virtualKey);
}

void PlaySoundFile(const char16_t* path, unsigned flags) {
    WriteLine("sound", ToUtf8(path) + " 0x" + LowerHex(flags));
}

std::int64_t ClockNow() {
    if (run.nextLineAt >= run.script.clockLines.size()) {
        Write("end of script\n");
        FinishRun(0);
    }
    const ScriptLine line = TakeScriptLine();
    run.clock += line.ticks;  // ReadScript has checked that the sum stays in range
    for (const KeyChange& change : line.changes) {
        ApplyChange(change);
    }
    return run.clock;
}

void SleepMs(int milliseconds) {
    WriteLine("sleep", std::to_string(milliseconds));
}

void EndProcess(int code) {
    WriteLine("exit", std::to_string(code));
    FinishRun(code);
}
