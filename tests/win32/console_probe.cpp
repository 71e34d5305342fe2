// console-probe OUTDIR PROGRAM: runs PROGRAM in this console and, while it runs, keeps a copy
// of what the console shows in OUTDIR/screen.txt, so that a test driving the program with real
// key presses can check its screens. When PROGRAM ends, its exit status goes to
// OUTDIR/exit.txt and becomes the probe's own.
//
// screen.txt (UTF-8): the console title, the size of the shown buffer as "<columns>x<rows>",
// then the top 40 rows of 120 cells; a cell holding 0 is written as U+2400.
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "platform/utf8.h"

namespace {

constexpr DWORD kPollMilliseconds = 50;
constexpr DWORD kTitleCapacity = 1024;
constexpr char16_t kNullCellPicture = u'\u2400';

std::string ShownConsole() {
    std::string text;
    wchar_t title[kTitleCapacity] = L"";
    const DWORD titleLength = GetConsoleTitleW(title, kTitleCapacity);
    text += ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(title), titleLength));
    text += '\n';

    // CONOUT$ opens whichever buffer the console shows at this moment.
    const HANDLE shown =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (shown == INVALID_HANDLE_VALUE) {
        return text + "cannot open CONOUT$\n";
    }
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(shown, &info);
    text += std::to_string(info.dwSize.X) + "x" + std::to_string(info.dwSize.Y) + "\n";
    for (SHORT row = 0; row < kScreenRows; ++row) {
        wchar_t cells[kScreenColumns];
        DWORD read = 0;
        ReadConsoleOutputCharacterW(shown, cells, kScreenColumns, COORD{0, row}, &read);
        for (DWORD col = 0; col < read; ++col) {
            AppendUtf8(text,
                       cells[col] == 0 ? kNullCellPicture : static_cast<char16_t>(cells[col]));
        }
        text += '\n';
    }
    CloseHandle(shown);
    return text;
}

// Replaces the file in one step, so that a reader never sees half of it.
void WriteWhole(const std::string& directory, const char* name, const std::string& text) {
    const std::string path = directory + "\\" + name;
    const std::string partial = path + ".partial";
    if (FILE* file = std::fopen(partial.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
        MoveFileExA(partial.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: console-probe OUTDIR PROGRAM\n");
        return 2;
    }
    const std::string directory = argv[1];
    std::string commandLine = std::string("\"") + argv[2] + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "console-probe: cannot start %s (error %lu)\n", argv[2],
                     GetLastError());
        return 2;
    }
    std::string lastScreen;
    while (WaitForSingleObject(process.hProcess, kPollMilliseconds) == WAIT_TIMEOUT) {
        const std::string screen = ShownConsole();
        if (screen != lastScreen) {
            WriteWhole(directory, "screen.txt", screen);
            lastScreen = screen;
        }
    }
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    WriteWhole(directory, "exit.txt", std::to_string(status) + "\n");
    return static_cast<int>(status);
}
