// Implements the platform seam from a script, for replay and tests.
#include "platform/script/script_platform.h"

#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "platform/key_latch.h"
#include "platform/platform.h"
#include "platform/utf8.h"

namespace {

constexpr char16_t kNullCellPicture = u'\u2400';

struct ScriptedRun {
    std::vector<ScriptLine> script;
    std::size_t nextLine = 0;
    std::int64_t clock = 0;
    KeyLatches keys{};
    std::map<ScreenHandle, std::u16string> screens;
    int frameCount = 0;
    std::ostream* transcript = nullptr;
    bool throwAtEnd = false;
};

ScriptedRun run;

std::ostream& Transcript() {
    return *run.transcript;
}

[[noreturn]] void FinishRun(int code) {
    Transcript().flush();
    if (run.throwAtEnd) {
        throw ScriptedRunEnded{code};
    }
    std::exit(code);
}

void ApplyChange(const KeyChange& change) {
    KeyLatch& key = run.keys[change.virtualKey];
    switch (change.kind) {
        case KeyChangeKind::Down:
            ReportKeyDown(key);
            break;
        case KeyChangeKind::Up:
            ReleaseKey(key);
            break;
        case KeyChangeKind::Tap:
            PressKey(key);
            ReleaseKey(key);
            break;
    }
}

void WriteFrameRows(const std::u16string& cells) {
    std::string rows;
    for (int row = 0; row < kScreenRows; ++row) {
        for (int col = 0; col < kScreenColumns; ++col) {
            const char16_t cell = cells[row * kScreenColumns + col];
            AppendUtf8(rows, cell == 0 ? kNullCellPicture : cell);
        }
        rows += '\n';
    }
    Transcript() << rows;
}

}  // namespace

void StartScriptedRun(std::vector<ScriptLine> script, std::ostream& transcript) {
    const bool throwAtEnd = run.throwAtEnd;
    run = ScriptedRun{};
    run.script = std::move(script);
    run.transcript = &transcript;
    run.throwAtEnd = throwAtEnd;
}

void EndRunsByThrowing(bool enabled) {
    run.throwAtEnd = enabled;
}

ScreenHandle CreateScreen() {
    const auto handle = static_cast<ScreenHandle>(run.screens.size() + 1);
    run.screens[handle] = std::u16string(kScreenCells, u' ');
    Transcript() << "create " << handle << '\n';
    return handle;
}

void ActivateScreen(ScreenHandle screen) {
    Transcript() << "activate " << screen << '\n';
}

void WriteScreen(ScreenHandle screen, const char16_t* cells, int count) {
    std::u16string& target = run.screens[screen];
    target.resize(kScreenCells, u' ');
    target.replace(0, static_cast<std::size_t>(count), cells, static_cast<std::size_t>(count));
    Transcript() << "frame " << ++run.frameCount << ' ' << screen << '\n';
    WriteFrameRows(target);
}

void SetWindowTitle(const char16_t* title) {
    Transcript() << "title " << ToUtf8(title) << '\n';
}

void ClearConsole() {
    Transcript() << "cls\n";
}

void PrintText(const char* text) {
    Transcript() << "print " << text << '\n';
}

std::int16_t KeyState(int virtualKey) {
    return TakeKeyState(run.keys, virtualKey);
}

void PlaySoundFile(const char16_t* path, unsigned flags) {
    Transcript() << "sound " << ToUtf8(path) << " 0x" << std::hex << flags << std::dec << '\n';
}

std::int64_t ClockNow() {
    if (run.nextLine >= run.script.size()) {
        Transcript() << "end of script\n";
        FinishRun(0);
    }
    const ScriptLine& line = run.script[run.nextLine++];
    run.clock += line.ticks;  // ReadScript has checked that the sum stays in range
    for (const KeyChange& change : line.changes) {
        ApplyChange(change);
    }
    return run.clock;
}

void SleepMs(int milliseconds) {
    Transcript() << "sleep " << milliseconds << '\n';
}

void EndProcess(int code) {
    Transcript() << "exit " << code << '\n';
    FinishRun(code);
}
