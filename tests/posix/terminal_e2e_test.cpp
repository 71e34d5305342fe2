// The real gloomhall in a pseudo-terminal, driven like a user, as three kinds of terminal: one
// that only sends bytes, one with the kitty keyboard protocol (press/repeat/release) and one in
// win32-input-mode (Windows key records, down and up). The pseudo-terminal's output goes through
// a real terminal emulator (libvterm) to read the screen back.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "emulated_terminal.h"
#include "row_name.h"

namespace {

using Clock = std::chrono::steady_clock;
using Screen = std::vector<std::u16string>;

constexpr int kRows = 40;
constexpr int kColumns = 120;
constexpr int kMapTop = 10;
constexpr int kMapSize = 30;
constexpr int kIntroTimeoutMs = 12000;
constexpr int kRepeatEveryMs = 30;
constexpr int kFirstRepeatAfterMs = 200;  // the autorepeat delay of this test's keyboard
constexpr int kHoldAfterLastRepeatMs = 200;
constexpr int kSampleEveryMs = 50;
constexpr int kInferredReleaseMs = 400;  // without key-up reports, the game's hold runs out
constexpr int kStillMs = 150;
constexpr int kSettleLimitMs = 1000;
constexpr int kExitTimeoutMs = 3000;
constexpr int kPromptTimeoutMs = 5000;
// Signals and a lost terminal are acted on within this, at every moment.
constexpr int kPromptReactionMs = 1000;
// The exit waits at most half a second for a terminal's answer; this leaves room for a busy
// machine.
constexpr int kExitWithoutAnswerMs = 1500;

// What the player's terminal showed before the game: `seq 1 5` and a prompt.
constexpr char kEarlierOutput[] = "1\r\n2\r\n3\r\n4\r\n5\r\n$ ";
constexpr char kDeviceAttributesRequest[] = "\x1b[c";
constexpr char kDeviceAttributesAnswer[] = "\x1b[?62;22c";
constexpr char kKittyPush[] = "\x1b[>11u";
constexpr char kKittyPop[] = "\x1b[<u";
constexpr char kWin32On[] = "\x1b[?9001h";
constexpr char kWin32Off[] = "\x1b[?9001l";

enum class Keys { BytesOnly, KittyProtocol, Win32InputMode };

// A key as each kind of terminal sends it.
struct TestKey {
    std::string kittyCode;  // "119" for CSI 119 u; "D" / "C" for the arrows
    std::string bytes;      // what a terminal without either protocol sends
    int code;               // win32-input-mode: virtual-key code, scan code, character, state
    int scanCode;
    int character;
    int controlState;
};

const TestKey kW{"119", "w", 0x57, 0x11, 'w', 0};
const TestKey kS{"115", "s", 0x53, 0x1F, 's', 0};
const TestKey kLeft{"D", "\x1b[D", 0x25, 0x4B, 0, 0x100};
const TestKey kRight{"C", "\x1b[C", 0x27, 0x4D, 0, 0x100};
const TestKey kEnter{"13", "\r", 0x0D, 0x1C, '\r', 0};
const TestKey kEscape{"27", "\x1b", 0x1B, 0x01, 0x1B, 0};

enum class KeyEvent { Press = 1, Repeat = 2, Release = 3 };

std::string KittyEvent(const TestKey& key, KeyEvent event) {
    const std::string type = "1:" + std::to_string(static_cast<int>(event));
    if (key.kittyCode == "D" || key.kittyCode == "C") {
        return "\x1b[1;" + type + key.kittyCode;
    }
    return "\x1b[" + key.kittyCode + ";" + type + "u";
}

std::string Win32Record(int code, int scanCode, int character, bool down, int controlState) {
    return "\x1b[" + std::to_string(code) + ";" + std::to_string(scanCode) + ";" +
           std::to_string(character) + ";" + (down ? "1" : "0") + ";" +
           std::to_string(controlState) + ";1_";
}

std::string KeyEventBytes(Keys keys, const TestKey& key, KeyEvent event) {
    switch (keys) {
        case Keys::KittyProtocol:
            return KittyEvent(key, event);
        case Keys::Win32InputMode:
            return Win32Record(key.code, key.scanCode, key.character, event != KeyEvent::Release,
                               key.controlState);
        case Keys::BytesOnly:
            break;
    }
    return event == KeyEvent::Release ? "" : key.bytes;
}

// Ctrl held, a letter pressed (C 0x43 or Z 0x5A), as each terminal sends it.
std::string CtrlLetter(Keys keys, char letter, KeyEvent event) {
    constexpr int kCtrl = 0x11;
    constexpr int kLeftCtrlState = 0x08;
    const int code = letter - 'a' + 'A';
    const int scanCode = letter == 'c' ? 0x2E : 0x2C;
    switch (keys) {
        case Keys::KittyProtocol:
            return "\x1b[" + std::to_string(static_cast<int>(letter)) +
                   (event == KeyEvent::Release ? ";5:3u" : ";5u");
        case Keys::Win32InputMode:
            if (event == KeyEvent::Release) {
                return Win32Record(code, scanCode, 0, false, kLeftCtrlState) +
                       Win32Record(kCtrl, 0x1D, 0, false, 0);
            }
            return Win32Record(kCtrl, 0x1D, 0, true, kLeftCtrlState) +
                   Win32Record(code, scanCode, letter - 'a' + 1, true, kLeftCtrlState);
        case Keys::BytesOnly:
            break;
    }
    // The terminal's line discipline turns these bytes into SIGINT and SIGTSTP.
    return event == KeyEvent::Release ? "" : std::string(1, static_cast<char>(letter - 'a' + 1));
}

// The answers to the game's start-up probe, ending with the device attributes.
std::string ProbeAnswer(Keys keys) {
    switch (keys) {
        case Keys::KittyProtocol:
            return "\x1b[?0u\x1b[?2026;2$y\x1b[?9001;0$y" + std::string(kDeviceAttributesAnswer);
        case Keys::Win32InputMode:
            return "\x1b[?2026;0$y\x1b[?9001;2$y" + std::string(kDeviceAttributesAnswer);
        case Keys::BytesOnly:
            break;
    }
    return kDeviceAttributesAnswer;
}

// How the test's terminal behaves besides sending keys.
struct TerminalBehaviour {
    Keys keys = Keys::BytesOnly;
    std::optional<std::string> probeAnswer;  // nothing: silent at start-up
    bool answersLater = true;                // answers device-attributes requests after the probe
    std::string afterPop;  // sent the moment the game pops its key reports (a late key-up)
};

TerminalBehaviour TerminalOf(Keys keys) {
    return TerminalBehaviour{keys, ProbeAnswer(keys), true, ""};
}

// How the game is started in the terminal.
struct Launch {
    bool hangUpBlocked = false;    // SIGHUP blocked, as some launchers leave it
    bool throughShell = false;     // an interactive bash with job control, which the test drives
    bool keepInputQueue = false;   // the test holds the terminal open, so unread input stays
    int ignoredSignal = 0;         // a signal ignored from the start (SIGHUP under nohup, say)
    std::string audioDevice = "";  // a file for SDL's disk driver (a FIFO never opens)
    std::string startFolder = "";  // where the game starts; the test's own when empty
    std::string preload = "";      // a library loaded into the game before its own
};

int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

bool RowStartsWith(const Screen& screen, int row, const std::u16string& text) {
    return static_cast<int>(screen.size()) > row && screen[row].rfind(text, 0) == 0;
}

bool ScreenHas(const Screen& screen, const std::u16string& text) {
    for (const std::u16string& row : screen) {
        if (row.find(text) != std::u16string::npos) {
            return true;
        }
    }
    return false;
}

int RowsStartingWith(const Screen& screen, const std::u16string& text) {
    return static_cast<int>(
        std::count_if(screen.begin(), screen.end(),
                      [&](const std::u16string& row) { return row.rfind(text, 0) == 0; }));
}

// Row `row` of the output of `seq 1 5`, followed by blanks.
std::u16string Line(int row) {
    return std::u16string(1, static_cast<char16_t>(u'0' + row)) + u"   ";
}

int MillisecondsBetween(Clock::time_point start, Clock::time_point end) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(end - start).count());
}

int MillisecondsSince(Clock::time_point start) {
    return MillisecondsBetween(start, Clock::now());
}

// How the game is expected to end: with an exit status, or killed by a signal.
struct End {
    bool bySignal;
    int number;
};

End ExitedWith(int status) {
    return End{false, status};
}

End KilledBy(int signalNumber) {
    return End{true, signalNumber};
}

// A new pseudo-terminal: the master, and the name of its other side.
int OpenPseudoTerminal(std::string& slaveName) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        return -1;
    }
    fcntl(master, F_SETFD, FD_CLOEXEC);
    slaveName = ptsname(master);
    return master;
}

// The settings a new pseudo-terminal starts with (cooked mode, echo), as the shell leaves them.
termios DefaultTerminalSettings() {
    termios settings{};
    std::string slaveName;
    const int master = OpenPseudoTerminal(slaveName);
    const int slave = master < 0 ? -1 : open(slaveName.c_str(), O_RDWR | O_NOCTTY);
    if (slave >= 0) {
        tcgetattr(slave, &settings);
        close(slave);
    }
    if (master >= 0) {
        close(master);
    }
    return settings;
}

// In the child before exec: every signal at its default action and unblocked, as a shell would
// start a command, except SIGHUP when the launch blocks it and a signal it ignores; and no core
// files.
void StartLikeAShell(const Launch& launch) {
    for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) {
        signal(signalNumber, SIG_DFL);
    }
    sigset_t blocked;
    sigemptyset(&blocked);
    if (launch.hangUpBlocked) {
        sigaddset(&blocked, SIGHUP);
    }
    sigprocmask(SIG_SETMASK, &blocked, nullptr);
    if (launch.ignoredSignal != 0) {
        signal(launch.ignoredSignal, SIG_IGN);
    }
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
}

class GameInTerminal {
public:
    explicit GameInTerminal(TerminalBehaviour behaviour, Launch launch = {})
        : behaviour_(std::move(behaviour)), screen_(kRows, kColumns) {
        std::string slaveName;
        master_ = OpenPseudoTerminal(slaveName);
        winsize size{};
        size.ws_row = kRows;
        size.ws_col = kColumns;
        ioctl(master_, TIOCSWINSZ, &size);
        original_ = DefaultTerminalSettings();
        if (launch.keepInputQueue) {
            heldSlave_ = open(slaveName.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        }
        if (!launch.throughShell) {
            screen_.Feed(kEarlierOutput);
        }
        start_ = Clock::now();
        pid_ = fork();
        if (pid_ == 0) {
            StartChild(slaveName, launch);
        }
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }

    ~GameInTerminal() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        CloseTerminal();
        if (heldSlave_ >= 0) {
            close(heldSlave_);
        }
    }

    GameInTerminal(const GameInTerminal&) = delete;
    GameInTerminal& operator=(const GameInTerminal&) = delete;

    // Reads what the game writes for `milliseconds`, as a terminal would; after StopReading,
    // only lets the time pass.
    void Pump(int milliseconds) {
        if (!reading_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
            return;
        }
        const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
        do {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
            pollfd input{master_, POLLIN, 0};
            poll(&input, 1, static_cast<int>(std::max<long>(0, left.count())));
            ReadAvailable();
        } while (Clock::now() < end);
    }

    bool PumpUntil(const std::function<bool(const Screen&)>& done, int timeoutMs) {
        const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (Clock::now() < end) {
            Pump(20);
            if (done(screen_.Rows())) {
                return true;
            }
        }
        return false;
    }

    void Send(const std::string& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size() && master_ >= 0) {
            const ssize_t count = write(master_, bytes.data() + sent, bytes.size() - sent);
            if (count > 0) {
                sent += static_cast<std::size_t>(count);
            } else {
                Pump(5);
            }
        }
    }

    void Type(const TestKey& key) {
        Send(KeyEventBytes(behaviour_.keys, key, KeyEvent::Press) +
             KeyEventBytes(behaviour_.keys, key, KeyEvent::Release));
    }

    void SendSignal(int signalNumber) { kill(pid_, signalNumber); }

    // A terminal that hangs, or an SSH client that is stopped: what the game writes piles up.
    void StopReading() { reading_ = false; }
    void ResumeReading() { reading_ = true; }

    // Whether the game's side could not write a byte more now (needs Launch::keepInputQueue).
    // It tries with a NUL, which terminals ignore wherever it lands.
    bool OutputQueueFull() const {
        const char nul = '\0';
        return write(heldSlave_, &nul, 1) < 0 && errno == EAGAIN;
    }

    // Closes the terminal window: the game's side of it hangs up.
    void CloseTerminal() {
        if (master_ >= 0) {
            close(master_);
            master_ = -1;
        }
    }

    // Resizes the terminal window (the game gets SIGWINCH) and the emulator with it.
    void Resize(int rows, int columns) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        ioctl(master_, TIOCSWINSZ, &size);
        screen_.Resize(rows, columns);
    }

    // Holds `keys` for about `milliseconds`, taking a screen every kSampleEveryMs. With a
    // protocol: presses, repeats, releases. Without: a byte per key, autorepeat bytes from
    // kFirstRepeatAfterMs, and the game infers the release; the repeats stop early enough that
    // the inferred hold (200 ms after the last repeat, or the learned delay plus 100 ms after a
    // lone byte) ends at about the same time.
    std::vector<Screen> Hold(const std::vector<TestKey>& keys, int milliseconds) {
        const bool reportsReleases = behaviour_.keys != Keys::BytesOnly;
        std::vector<Screen> samples;
        const auto start = Clock::now();
        SendAll(keys, KeyEvent::Press);
        const int lastRepeatAt =
            reportsReleases ? milliseconds : milliseconds - kHoldAfterLastRepeatMs;
        int nextRepeat = reportsReleases ? kRepeatEveryMs : kFirstRepeatAfterMs;
        int nextSample = kSampleEveryMs;
        while (MillisecondsSince(start) < milliseconds) {
            Pump(5);
            if (MillisecondsSince(start) >= nextRepeat && nextRepeat <= lastRepeatAt) {
                SendAll(keys, KeyEvent::Repeat);
                nextRepeat += kRepeatEveryMs;
            }
            if (MillisecondsSince(start) >= nextSample) {
                samples.push_back(screen_.Rows());
                nextSample += kSampleEveryMs;
            }
        }
        SendAll(keys, KeyEvent::Release);
        return samples;
    }

    // Waits out the release (reported or inferred) and the frames after it: until the screen
    // has been still for a while, which a busy machine may delay by the last frames in flight,
    // but never beyond a second after the release.
    void Settle() {
        const int releaseMs = behaviour_.keys == Keys::BytesOnly ? kInferredReleaseMs : 0;
        const auto end = Clock::now() + std::chrono::milliseconds(releaseMs + kSettleLimitMs);
        Screen last = screen_.Rows();
        auto lastChange = Clock::now();
        while (Clock::now() < end && MillisecondsSince(lastChange) < kStillMs) {
            Pump(10);
            if (screen_.Rows() != last) {
                last = screen_.Rows();
                lastChange = Clock::now();
            }
        }
    }

    // The game's screen does not change for a while.
    bool StaysStill() {
        const Screen before = screen_.Rows();
        Pump(400);
        return screen_.Rows() == before;
    }

    // The player's mark on the mini-map: (column, row) of the map.
    std::optional<std::pair<int, int>> MapMark() const {
        for (int row = 0; row < kMapSize; ++row) {
            const std::u16string line = screen_.Row(kMapTop + row).substr(0, kMapSize);
            if (const std::size_t col = line.find(u'X'); col != std::u16string::npos) {
                return std::make_pair(static_cast<int>(col), row);
            }
        }
        return std::nullopt;
    }

    // The wait status, or nothing when the child is still running after the timeout.
    std::optional<int> WaitForExit(int timeoutMs) {
        const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (Clock::now() < end) {
            Pump(5);
            int status = 0;
            if (wait4(pid_, &status, WNOHANG, &usage_) == pid_) {
                exited_ = true;
                exitedAt_ = Clock::now();
                Pump(100);  // what it wrote last
                return status;
            }
        }
        return std::nullopt;
    }

    // The first intro message, shown on the alternate screen with the cursor hidden.
    void ReachTheIntro() {
        ASSERT_TRUE(PumpUntil(
            [](const Screen& s) { return RowStartsWith(s, 0, u"Marrowcliff presents..."); },
            kIntroTimeoutMs))
            << "first intro message";
        EXPECT_TRUE(screen_.alternateScreen) << "the intro runs on the alternate screen";
        EXPECT_FALSE(screen_.cursorVisible) << "no cursor blinks after the intro's text";
    }

    // The intro, the title, ENTER, a game frame.
    void PlayUpToTheGame() {
        ASSERT_NO_FATAL_FAILURE(ReachTheIntro());
        ASSERT_TRUE(PumpUntil(
            [](const Screen& s) { return RowStartsWith(s, 0, u"A game inspired by r/Vaultlore"); },
            kIntroTimeoutMs))
            << "second intro message";
        EXPECT_TRUE(screen_.alternateScreen);
        ASSERT_NO_FATAL_FAILURE(ReachTheTitle());
        Type(kEnter);
        ASSERT_TRUE(PumpUntil([](const Screen& s) { return RowStartsWith(s, 0, u"Tip: "); }, 5000))
            << "game frame";
        ASSERT_EQ(MapMark(), std::make_pair(6, 20)) << "the player starts at (6, 20)";
    }

    void ReachTheTitle() {
        ASSERT_TRUE(PumpUntil(
            [](const Screen& s) {
                return RowStartsWith(s, 0, u"Gloomhall: Descent") &&
                       RowStartsWith(s, 2, u"Press ENTER to start");
            },
            kIntroTimeoutMs))
            << "title screen";
        ASSERT_TRUE(screen_.alternateScreen);
        ASSERT_FALSE(screen_.cursorVisible);
    }

    // Waits at most `timeoutMs` for the game to end, and checks how it ended.
    void ExpectEnd(End expected, int timeoutMs = kExitTimeoutMs) {
        const std::optional<int> status = WaitForExit(timeoutMs);
        ASSERT_TRUE(status.has_value()) << "still running " << timeoutMs << " ms later";
        if (expected.bySignal) {
            EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == expected.number) << *status;
        } else {
            EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == expected.number) << *status;
        }
    }

    // The terminal as the player had it: settings, modes and the earlier screen.
    void ExpectTerminalAsFound() {
        ExpectTerminalRestored();
        ExpectEarlierScreenIntact();
    }

    void ExpectTerminalRestored() {
        termios now{};
        ASSERT_EQ(tcgetattr(master_, &now), 0);
        EXPECT_EQ(now.c_iflag, original_.c_iflag);
        EXPECT_EQ(now.c_oflag, original_.c_oflag);
        EXPECT_EQ(now.c_cflag, original_.c_cflag);
        EXPECT_EQ(now.c_lflag, original_.c_lflag);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(now.c_cc), NCCS),
                  std::string(reinterpret_cast<const char*>(original_.c_cc), NCCS));
        EXPECT_FALSE(screen_.alternateScreen) << "back on the normal screen";
        EXPECT_TRUE(screen_.cursorVisible);
        EXPECT_EQ(Count(output_, kKittyPush), Count(output_, kKittyPop))
            << "every push of keyboard flags is popped";
        EXPECT_EQ(Count(output_, kWin32On), Count(output_, kWin32Off));
        EXPECT_EQ(Count(output_, "\x1b[?1004h"), Count(output_, "\x1b[?1004l"));
        EXPECT_EQ(Count(output_, "\x1b[22;0t"), Count(output_, "\x1b[23;0t"))
            << "the saved window title is restored";
    }

    // The player's screen from before the game is there as it was, and nothing of it was
    // scrolled away.
    void ExpectEarlierScreenIntact() {
        const char16_t* const lines[] = {u"1", u"2", u"3", u"4", u"5", u"$"};
        for (int row = 0; row < 6; ++row) {
            EXPECT_EQ(screen_.Row(row), lines[row] + std::u16string(kColumns - 1, u' '))
                << "row " << row;
        }
        EXPECT_EQ(screen_.linesScrolledOff, 0);
    }

    // What the shell would read next: input that reached the terminal but no program took.
    std::string UnreadInput() {
        termios settings{};
        tcgetattr(heldSlave_, &settings);
        settings.c_lflag &= ~static_cast<tcflag_t>(ICANON);  // a partial line becomes readable
        settings.c_cc[VMIN] = 0;
        settings.c_cc[VTIME] = 0;
        tcsetattr(heldSlave_, TCSANOW, &settings);
        std::string unread;
        char chunk[256];
        for (ssize_t count; (count = read(heldSlave_, chunk, sizeof chunk)) > 0;) {
            unread.append(chunk, static_cast<std::size_t>(count));
        }
        return unread;
    }

    const Screen Rows() const { return screen_.Rows(); }
    const EmulatedTerminal& Emulator() const { return screen_; }
    const std::string& Output() const { return output_; }
    std::size_t PopAt() const { return popAt_; }
    Clock::time_point StartedAt() const { return start_; }
    Clock::time_point ExitedAt() const { return exitedAt_; }

    // The most memory the game held at once, known once it has ended.
    long PeakMemoryBytes() const {
#ifdef __APPLE__
        return usage_.ru_maxrss;  // bytes there, kilobytes elsewhere
#else
        return usage_.ru_maxrss * 1024L;
#endif
    }

private:
    [[noreturn]] void StartChild(const std::string& slaveName, const Launch& launch) {
        setsid();
        const int slave = open(slaveName.c_str(), O_RDWR);
#ifdef TIOCSCTTY
        ioctl(slave, TIOCSCTTY, 0);
#endif
        tcsetattr(slave, TCSANOW, &original_);
        for (int stream = 0; stream < 3; ++stream) {
            dup2(slave, stream);
        }
        if (slave > 2) {
            close(slave);
        }
        StartLikeAShell(launch);
        if (!launch.startFolder.empty() && chdir(launch.startFolder.c_str()) != 0) {
            _exit(126);
        }
        setenv("TERM", "xterm-256color", 1);
        if (!launch.audioDevice.empty()) {
            setenv("SDL_AUDIODRIVER", "disk", 1);
            setenv("SDL_DISKAUDIOFILE", launch.audioDevice.c_str(), 1);
        }
        if (!launch.preload.empty()) {
            setenv("LD_PRELOAD", launch.preload.c_str(), 1);
            // A sanitizer's runtime would otherwise insist on being loaded first.
            const char* const sanitizerOptions = std::getenv("ASAN_OPTIONS");
            setenv("ASAN_OPTIONS",
                   ((sanitizerOptions != nullptr ? std::string(sanitizerOptions) + ":" : "") +
                    "verify_asan_link_order=0")
                       .c_str(),
                   1);
        }
        if (launch.throughShell) {
            setenv("PS1", "$ ", 1);
            setenv("HISTFILE", "/dev/null", 1);
            execl("/bin/bash", "bash", "--norc", "--noprofile", "-i", static_cast<char*>(nullptr));
        } else {
            execl(GLOOMHALL_EXECUTABLE, GLOOMHALL_EXECUTABLE, static_cast<char*>(nullptr));
        }
        _exit(127);
    }

    void SendAll(const std::vector<TestKey>& keys, KeyEvent event) {
        std::string bytes;
        for (const TestKey& key : keys) {
            bytes += KeyEventBytes(behaviour_.keys, key, event);
        }
        Send(bytes);
    }

    void ReadAvailable() {
        char chunk[65536];
        for (;;) {
            const ssize_t count = master_ < 0 ? -1 : read(master_, chunk, sizeof chunk);
            if (count <= 0) {
                return;
            }
            output_.append(chunk, static_cast<std::size_t>(count));
            screen_.Feed(std::string_view(chunk, static_cast<std::size_t>(count)));
            React();
        }
    }

    // Answers device-attributes requests (the probe's with the probe answer) and sends the
    // late key-up after a pop, in the order the game's requests came.
    void React() {
        const std::string patterns[] = {kDeviceAttributesRequest, kKittyPop, kWin32Off};
        for (;;) {
            std::size_t next = std::string::npos;
            std::string found;
            for (const std::string& pattern : patterns) {
                const std::size_t at = output_.find(pattern, scanned_);
                if (at < next) {
                    next = at;
                    found = pattern;
                }
            }
            if (next == std::string::npos) {
                const std::size_t longest = 8;
                scanned_ = std::max(scanned_, output_.size() - std::min(output_.size(), longest));
                return;
            }
            scanned_ = next + found.size();
            if (found == kDeviceAttributesRequest) {
                AnswerRequest();
            } else {
                popAt_ = next;
                Send(behaviour_.afterPop);
            }
        }
    }

    void AnswerRequest() {
        if (requestsAnswered_++ == 0) {
            if (behaviour_.probeAnswer) {
                Send(*behaviour_.probeAnswer);
            }
        } else if (behaviour_.answersLater) {
            Send(kDeviceAttributesAnswer);
        }
    }

    TerminalBehaviour behaviour_;
    EmulatedTerminal screen_;
    termios original_{};
    int master_ = -1;
    int heldSlave_ = -1;
    pid_t pid_ = -1;
    bool exited_ = false;
    Clock::time_point start_;
    Clock::time_point exitedAt_;
    std::string output_;
    std::size_t scanned_ = 0;
    int requestsAnswered_ = 0;
    std::size_t popAt_ = std::string::npos;
    bool reading_ = true;
    rusage usage_{};
};

std::string KeysName(Keys keys) {
    switch (keys) {
        case Keys::KittyProtocol:
            return "KittyProtocol";
        case Keys::Win32InputMode:
            return "Win32InputMode";
        case Keys::BytesOnly:
            break;
    }
    return "BytesOnly";
}

std::string TerminalKind(const testing::TestParamInfo<Keys>& info) {
    return KeysName(info.param);
}

class PlayedInTerminal : public testing::TestWithParam<Keys> {};

TEST_P(PlayedInTerminal, HeldKeysActUntilReleasedAndEscapeRestoresTheTerminal) {
    const Keys keys = GetParam();
    GameInTerminal game(TerminalOf(keys));
    ASSERT_NO_FATAL_FAILURE(game.PlayUpToTheGame());
    EXPECT_EQ(Count(game.Output(), kKittyPush), keys == Keys::KittyProtocol ? 1 : 0)
        << "flags 11 pushed once, on the alternate screen, and only with the protocol";
    EXPECT_EQ(Count(game.Output(), kWin32On), keys == Keys::Win32InputMode ? 1 : 0)
        << "win32-input-mode asked for only where the terminal has it";

    // W held: the player walks from row 20 to the wall in front of row 22, then stops.
    game.Hold({kW}, 520);
    game.Settle();
    EXPECT_EQ(game.MapMark(), std::make_pair(6, 21));
    EXPECT_TRUE(game.StaysStill()) << "nothing moves after W is released";

    game.Hold({kS}, 520);
    game.Settle();
    EXPECT_EQ(game.MapMark(), std::make_pair(6, 20));

    // RIGHT held about 0.3 s: the view turns in every sample while held, and not after.
    const std::vector<Screen> turning = game.Hold({kRight}, 300);
    ASSERT_GE(turning.size(), 4u);
    for (std::size_t sample = 1; sample + 1 < turning.size(); ++sample) {
        EXPECT_NE(turning[sample], turning[sample - 1]) << "sample " << sample;
    }
    game.Settle();
    EXPECT_TRUE(game.StaysStill()) << "the turn stops with the release";

    // Facing about 1.2 rad (mostly toward the wall at x = 7), W alone would reach that wall
    // while still in row 20 (it gains only cot(1.2) = 0.39 rows per column). Only W and LEFT
    // acting together curve the walk down into row 21.
    game.Hold({kW, kLeft}, 520);
    game.Settle();
    EXPECT_EQ(game.MapMark(), std::make_pair(6, 21)) << "W and LEFT held together both act";
    EXPECT_TRUE(game.StaysStill()) << "both stop with their release";

    game.Type(kEscape);
    ASSERT_NO_FATAL_FAILURE(game.ExpectEnd(ExitedWith(0)));
    game.ExpectTerminalAsFound();
}

TEST_P(PlayedInTerminal, SigtermRestoresTheTerminalAndEndsBySigterm) {
    GameInTerminal game(TerminalOf(GetParam()));
    ASSERT_NO_FATAL_FAILURE(game.PlayUpToTheGame());
    game.SendSignal(SIGTERM);
    ASSERT_NO_FATAL_FAILURE(game.ExpectEnd(KilledBy(SIGTERM)));
    game.ExpectTerminalAsFound();
}

TEST_P(PlayedInTerminal, CtrlCEndsWithStatus130AndRestoresTheTerminal) {
    const Keys keys = GetParam();
    GameInTerminal game(TerminalOf(keys));
    ASSERT_NO_FATAL_FAILURE(game.PlayUpToTheGame());
    // With a protocol Ctrl+C is a key event; without, the line discipline turns the byte into
    // SIGINT.
    game.Send(CtrlLetter(keys, 'c', KeyEvent::Press));
    ASSERT_NO_FATAL_FAILURE(game.ExpectEnd(ExitedWith(130)));
    game.ExpectTerminalAsFound();
}

// Under an interactive shell with job control, as a player runs it: `seq 1 5`, the game, Ctrl+Z,
// `fg`, ESC. The Ctrl+Z key-up that a protocol terminal sends after the pop must not reach the
// shell's prompt.
TEST_P(PlayedInTerminal, SuspendAndResumeGiveTheShellItsScreenAndComeBack) {
    const Keys keys = GetParam();
    TerminalBehaviour terminal = TerminalOf(keys);
    terminal.afterPop = CtrlLetter(keys, 'z', KeyEvent::Release);
    GameInTerminal shell(terminal, Launch{.throughShell = true});
    ASSERT_TRUE(shell.PumpUntil([](const Screen& s) { return RowStartsWith(s, 0, u"$ "); },
                                kPromptTimeoutMs))
        << "bash prompt";
    shell.Send(std::string("seq 1 5; ") + GLOOMHALL_EXECUTABLE + "\r");
    ASSERT_NO_FATAL_FAILURE(shell.ReachTheTitle());

    shell.Send(CtrlLetter(keys, 'z', KeyEvent::Press));
    ASSERT_TRUE(
        shell.PumpUntil([](const Screen& s) { return ScreenHas(s, u"Stopped"); }, kPromptTimeoutMs))
        << "the shell reports the game stopped";
    shell.Pump(200);
    const Screen stopped = shell.Rows();
    EXPECT_FALSE(shell.Emulator().alternateScreen);
    EXPECT_TRUE(shell.Emulator().cursorVisible);
    for (int line = 1; line <= 5; ++line) {
        EXPECT_TRUE(RowStartsWith(stopped, line, Line(line)))
            << "the shell's screen is back: row " << line;
    }
    int promptLine = -1;
    for (int row = 0; row < kRows; ++row) {
        if (stopped[row].find(u"Stopped") != std::u16string::npos) {
            promptLine = row + 1;
        }
    }
    ASSERT_GT(promptLine, 0);
    EXPECT_EQ(stopped[promptLine], u"$ " + std::u16string(kColumns - 2, u' '))
        << "nothing typed at the prompt";

    shell.Send("fg\r");
    ASSERT_NO_FATAL_FAILURE(shell.ReachTheTitle());
    shell.Type(kEscape);
    // A new prompt, not the old ones (the first, and the one `fg` was typed at): until the game
    // has gone what is typed is the game's, and its exit drops input while it waits for the
    // terminal's answer.
    const int promptsBefore = RowsStartingWith(stopped, u"$ ");
    ASSERT_TRUE(shell.PumpUntil(
        [&](const Screen& s) {
            return !shell.Emulator().alternateScreen && RowsStartingWith(s, u"$ ") > promptsBefore;
        },
        kPromptTimeoutMs))
        << "a prompt after the game's end";
    shell.Send("echo status=$?\r");
    ASSERT_TRUE(shell.PumpUntil([](const Screen& s) { return ScreenHas(s, u"status=0"); },
                                kPromptTimeoutMs));
    const Screen after = shell.Rows();
    for (int line = 1; line <= 5; ++line) {
        EXPECT_TRUE(RowStartsWith(after, line, Line(line))) << "row " << line;
    }
    EXPECT_EQ(shell.Emulator().linesScrolledOff, 0);
}

INSTANTIATE_TEST_SUITE_P(Terminals, PlayedInTerminal,
                         testing::Values(Keys::BytesOnly, Keys::KittyProtocol,
                                         Keys::Win32InputMode),
                         TerminalKind);

TEST(ResizedTerminal, ShowsTheSizeNeededAndRepaintsWhenLargeEnoughAgain) {
    GameInTerminal game(TerminalOf(Keys::BytesOnly));
    ASSERT_NO_FATAL_FAILURE(game.PlayUpToTheGame());
    game.Resize(24, 80);
    EXPECT_TRUE(game.PumpUntil(
        [](const Screen& s) {
            return RowStartsWith(s, 23,
                                 u"Gloomhall needs a 120 x 40 terminal; this one is 80 x 24") &&
                   RowStartsWith(s, 0, u"Tip: ");
        },
        2000));
    game.Resize(kRows, kColumns);
    EXPECT_TRUE(game.PumpUntil(
        [](const Screen& s) {
            return RowStartsWith(s, 0, u"Tip: ") && !RowStartsWith(s, 23, u"Gloomhall needs") &&
                   RowStartsWith(s, 10, u"******************************");
        },
        2000));
    EXPECT_EQ(game.MapMark(), std::make_pair(6, 20)) << "the whole frame is back";
    game.Type(kEscape);
    ASSERT_NO_FATAL_FAILURE(game.ExpectEnd(ExitedWith(0)));
    game.ExpectTerminalRestored();
}

// What the game turns on, from what the terminal answers at start-up.
struct ProbeCase {
    const char* name;
    std::optional<std::string> answer;
    bool kittyPushed;
    bool win32Enabled;
};

const ProbeCase kProbeCases[] = {
    {"DeviceAttributesOnly", kDeviceAttributesAnswer, false, false},
    {"Kitty", std::string("\x1b[?0u") + kDeviceAttributesAnswer, true, false},
    {"Win32InputModeOff", std::string("\x1b[?9001;2$y") + kDeviceAttributesAnswer, false, true},
    {"Win32InputModeAlreadyOn", std::string("\x1b[?9001;1$y") + kDeviceAttributesAnswer, false,
     false},
    {"Win32InputModeUnknown", std::string("\x1b[?9001;0$y") + kDeviceAttributesAnswer, false,
     false},
    {"Win32InputModePermanentlyOff", std::string("\x1b[?9001;4$y") + kDeviceAttributesAnswer, false,
     false},
    {"KittyAndWin32InputMode", std::string("\x1b[?0u\x1b[?9001;2$y") + kDeviceAttributesAnswer,
     true, false},
    {"Win32InputModeAnswerAfterTheDeviceAttributes",
     std::string(kDeviceAttributesAnswer) + "\x1b[?9001;2$y", false, false},
    {"Silent", std::nullopt, false, false},
};

class StartUpProbe : public testing::TestWithParam<ProbeCase> {};

TEST_P(StartUpProbe, TurnsOnOnlyWhatTheTerminalHas) {
    TerminalBehaviour terminal;
    terminal.probeAnswer = GetParam().answer;
    GameInTerminal game(terminal);
    ASSERT_NO_FATAL_FAILURE(game.ReachTheIntro());
    EXPECT_EQ(Count(game.Output(), kKittyPush), GetParam().kittyPushed ? 1 : 0);
    EXPECT_EQ(Count(game.Output(), kWin32On), GetParam().win32Enabled ? 1 : 0);
    game.SendSignal(SIGTERM);
    ASSERT_NO_FATAL_FAILURE(game.ExpectEnd(KilledBy(SIGTERM)));
    game.ExpectTerminalAsFound();
}

INSTANTIATE_TEST_SUITE_P(Answers, StartUpProbe, testing::ValuesIn(kProbeCases), RowName<ProbeCase>);

// Every signal whose default action ends a process, sent during the intro: the terminal is
// restored, and the game ends by that signal (Ctrl+C's SIGINT with status 130, as from the key).
struct SignalCase {
    const char* name;
    int signalNumber;
};

std::vector<SignalCase> TerminatingSignals() {
    std::vector<SignalCase> cases = {
        {"SIGHUP", SIGHUP},       {"SIGINT", SIGINT},   {"SIGQUIT", SIGQUIT}, {"SIGTERM", SIGTERM},
        {"SIGUSR1", SIGUSR1},     {"SIGUSR2", SIGUSR2}, {"SIGPIPE", SIGPIPE}, {"SIGALRM", SIGALRM},
        {"SIGVTALRM", SIGVTALRM}, {"SIGPROF", SIGPROF}, {"SIGXCPU", SIGXCPU}, {"SIGXFSZ", SIGXFSZ},
        {"SIGABRT", SIGABRT},     {"SIGSEGV", SIGSEGV}, {"SIGBUS", SIGBUS},   {"SIGFPE", SIGFPE},
        {"SIGILL", SIGILL},       {"SIGTRAP", SIGTRAP}, {"SIGSYS", SIGSYS},
#ifdef __linux__
        {"SIGPOLL", SIGPOLL},     {"SIGPWR", SIGPWR},
#endif
    };
#ifdef SIGRTMIN
    cases.push_back({"SIGRTMIN", SIGRTMIN});
    cases.push_back({"SIGRTMAX", SIGRTMAX});
#endif
    return cases;
}

// In a build with AddressSanitizer, its own handler takes these crash signals after the game's:
// it prints its report below the restored screen and exits with status 1.
bool SanitizerReports([[maybe_unused]] int signalNumber) {
#if defined(__SANITIZE_ADDRESS__)
    return signalNumber == SIGSEGV || signalNumber == SIGBUS || signalNumber == SIGFPE;
#else
    return false;
#endif
}

class TerminatingSignal : public testing::TestWithParam<SignalCase> {};

TEST_P(TerminatingSignal, RestoresTheTerminalThenEndsByIt) {
    const int signalNumber = GetParam().signalNumber;
    GameInTerminal game(TerminalOf(Keys::KittyProtocol));
    ASSERT_NO_FATAL_FAILURE(game.ReachTheIntro());
    game.SendSignal(signalNumber);
    if (SanitizerReports(signalNumber)) {
        ASSERT_NO_FATAL_FAILURE(game.ExpectEnd(ExitedWith(1)));
        game.ExpectTerminalRestored();
        return;
    }
    ASSERT_NO_FATAL_FAILURE(
        game.ExpectEnd(signalNumber == SIGINT ? ExitedWith(130) : KilledBy(signalNumber)));
    game.ExpectTerminalAsFound();
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminatingSignal, testing::ValuesIn(TerminatingSignals()),
                         RowName<SignalCase>);

// A signal ignored when the game starts stays ignored; where Ctrl+Z is ignored (no job control),
// the Ctrl+Z key does not leave the game's screen either.
struct IgnoredCase {
    const char* name;
    int signalNumber;
    std::string sent;  // by the terminal; nothing for a signal sent with kill
};

const IgnoredCase kIgnoredCases[] = {
    {"SIGHUP", SIGHUP, ""},
    {"SIGTERM", SIGTERM, ""},
    {"SIGTSTP", SIGTSTP, "\x1b[122;5u"},
};

class IgnoredFromTheStart : public testing::TestWithParam<IgnoredCase> {};

TEST_P(IgnoredFromTheStart, StaysIgnored) {
    const IgnoredCase& row = GetParam();
    GameInTerminal game(TerminalOf(Keys::KittyProtocol), Launch{.ignoredSignal = row.signalNumber});
    ASSERT_NO_FATAL_FAILURE(game.ReachTheIntro());
    if (row.sent.empty()) {
        game.SendSignal(row.signalNumber);
    } else {
        game.Send(row.sent);
    }
    EXPECT_FALSE(game.WaitForExit(500).has_value()) << "the game ended";
    EXPECT_EQ(Count(game.Output(), kKittyPop), 0) << "the game left its screen";
    game.SendSignal(SIGINT);
    ASSERT_NO_FATAL_FAILURE(game.ExpectEnd(ExitedWith(130)));
    game.ExpectTerminalAsFound();
}

INSTANTIATE_TEST_SUITE_P(Signals, IgnoredFromTheStart, testing::ValuesIn(kIgnoredCases),
                         RowName<IgnoredCase>);

// A signal, Ctrl+C or a closed terminal is acted on within a fraction of a second at every
// moment: while the start-up probe waits for a terminal that never answers, while the audio
// device takes its time to open, during the intro's waits, and in the game. A closed terminal
// ends the game as its hang-up does, even with SIGHUP blocked.
enum class Moment { SilentStartUp, AudioDeviceHanging, Intro, Game };
enum class Ending { Sigterm, CtrlC, TerminalClosed };

struct PromptCase {
    const char* name;
    Moment moment;
    Ending ending;
    Keys keys;
    bool hangUpBlocked;
};

const PromptCase kPromptCases[] = {
    {"SigtermDuringASilentStartUp", Moment::SilentStartUp, Ending::Sigterm, Keys::BytesOnly, false},
    {"TerminalClosedDuringASilentStartUp", Moment::SilentStartUp, Ending::TerminalClosed,
     Keys::BytesOnly, false},
    {"TerminalClosedDuringASilentStartUpWithHangUpBlocked", Moment::SilentStartUp,
     Ending::TerminalClosed, Keys::BytesOnly, true},
    {"SigtermWhileTheAudioDeviceHangs", Moment::AudioDeviceHanging, Ending::Sigterm,
     Keys::KittyProtocol, false},
    {"KittyCtrlCWhileTheAudioDeviceHangs", Moment::AudioDeviceHanging, Ending::CtrlC,
     Keys::KittyProtocol, false},
    {"TerminalClosedWhileTheAudioDeviceHangsWithHangUpBlocked", Moment::AudioDeviceHanging,
     Ending::TerminalClosed, Keys::KittyProtocol, true},
    {"SigtermDuringTheIntro", Moment::Intro, Ending::Sigterm, Keys::KittyProtocol, false},
    {"KittyCtrlCDuringTheIntro", Moment::Intro, Ending::CtrlC, Keys::KittyProtocol, false},
    {"Win32CtrlCDuringTheIntro", Moment::Intro, Ending::CtrlC, Keys::Win32InputMode, false},
    {"TerminalClosedDuringTheIntro", Moment::Intro, Ending::TerminalClosed, Keys::KittyProtocol,
     false},
    {"TerminalClosedDuringTheIntroWithHangUpBlocked", Moment::Intro, Ending::TerminalClosed,
     Keys::KittyProtocol, true},
    {"TerminalClosedInTheGameWithHangUpBlocked", Moment::Game, Ending::TerminalClosed,
     Keys::KittyProtocol, true},
};

// A FIFO that nobody reads: opening it for writing blocks, as a hung sound server would.
class HangingAudioDevice {
public:
    HangingAudioDevice() {
        char folder[] = "/tmp/gloomhall-e2e-XXXXXX";
        if (mkdtemp(folder) != nullptr) {
            folder_ = folder;
            path_ = folder_ + "/audio";
            mkfifo(path_.c_str(), 0600);
        }
    }
    ~HangingAudioDevice() {
        unlink(path_.c_str());
        rmdir(folder_.c_str());
    }
    HangingAudioDevice(const HangingAudioDevice&) = delete;
    HangingAudioDevice& operator=(const HangingAudioDevice&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string folder_;
    std::string path_;
};

class PromptEnd : public testing::TestWithParam<PromptCase> {};

TEST_P(PromptEnd, WithinASecond) {
    const PromptCase& row = GetParam();
    TerminalBehaviour terminal = TerminalOf(row.keys);
    if (row.moment == Moment::SilentStartUp) {
        terminal.probeAnswer.reset();
    }
    const HangingAudioDevice audio;
    Launch launch{.hangUpBlocked = row.hangUpBlocked};
    if (row.moment == Moment::AudioDeviceHanging) {
        launch.audioDevice = audio.Path();
    }
    GameInTerminal game(terminal, launch);
    if (row.moment == Moment::SilentStartUp) {
        game.Pump(300 - std::min(300, MillisecondsSince(game.StartedAt())));
    } else if (row.moment == Moment::AudioDeviceHanging) {
        // The modes go on after the probe, just before the audio device opens.
        ASSERT_TRUE(game.PumpUntil(
            [&](const Screen&) { return game.Output().find("\x1b[?1004h") != std::string::npos; },
            kPromptTimeoutMs));
        game.Pump(300);
        ASSERT_EQ(game.Output().find("Marrowcliff"), std::string::npos) << "the device opened";
    } else if (row.moment == Moment::Intro) {
        ASSERT_NO_FATAL_FAILURE(game.ReachTheIntro());
    } else {
        ASSERT_NO_FATAL_FAILURE(game.PlayUpToTheGame());
    }
    const auto sentAt = Clock::now();
    if (row.ending == Ending::Sigterm) {
        game.SendSignal(SIGTERM);
    } else if (row.ending == Ending::CtrlC) {
        game.Send(CtrlLetter(row.keys, 'c', KeyEvent::Press));
    } else {
        game.CloseTerminal();
    }
    const End expected = row.ending == Ending::CtrlC     ? ExitedWith(130)
                         : row.ending == Ending::Sigterm ? KilledBy(SIGTERM)
                                                         : KilledBy(SIGHUP);
    ASSERT_NO_FATAL_FAILURE(game.ExpectEnd(expected, kPromptReactionMs));
    std::printf("ended %d ms after the %s\n", MillisecondsBetween(sentAt, game.ExitedAt()),
                row.ending == Ending::TerminalClosed ? "close" : "signal or key");
    if (row.ending != Ending::TerminalClosed) {
        game.ExpectTerminalAsFound();
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, PromptEnd, testing::ValuesIn(kPromptCases), RowName<PromptCase>);

// After the game pops its key reports, a terminal may still send the key-up of a key that was
// released just before (encoded before the pop took effect). The game waits for the terminal's
// answer and drops what came before it, so nothing reaches the shell; and a terminal that does
// not answer holds up the exit only briefly.
struct ExitCase {
    const char* name;
    Keys keys;
    bool answersProbe;
    bool answersLater;
};

const ExitCase kExitCases[] = {
    {"KittyKeyUpAfterThePop", Keys::KittyProtocol, true, true},
    {"Win32KeyUpAfterThePop", Keys::Win32InputMode, true, true},
    {"KittyTerminalSilentAtExit", Keys::KittyProtocol, true, false},
    {"TerminalSilentThroughout", Keys::BytesOnly, false, false},
};

class ExitAfterEscape : public testing::TestWithParam<ExitCase> {};

TEST_P(ExitAfterEscape, LeavesNothingForTheShellAndDoesNotHang) {
    const ExitCase& row = GetParam();
    TerminalBehaviour terminal = TerminalOf(row.keys);
    if (!row.answersProbe) {
        terminal.probeAnswer.reset();
    }
    terminal.answersLater = row.answersLater;
    terminal.afterPop = KeyEventBytes(row.keys, kEscape, KeyEvent::Release);
    GameInTerminal game(terminal, Launch{.keepInputQueue = true});
    ASSERT_NO_FATAL_FAILURE(game.ReachTheTitle());
    const auto pressedAt = Clock::now();
    game.Send(KeyEventBytes(row.keys, kEscape, KeyEvent::Press));
    ASSERT_NO_FATAL_FAILURE(game.ExpectEnd(ExitedWith(0), kExitWithoutAnswerMs));
    std::printf("ended %d ms after ESC\n", MillisecondsBetween(pressedAt, game.ExitedAt()));
    game.ExpectTerminalAsFound();
    if (row.answersLater) {
        EXPECT_EQ(game.UnreadInput(), "") << "typed into the shell";
        ASSERT_NE(game.PopAt(), std::string::npos);
        EXPECT_EQ(game.Output().find("^[", game.PopAt()), std::string::npos)
            << "echoed to the screen";
    }
}

INSTANTIATE_TEST_SUITE_P(Terminals, ExitAfterEscape, testing::ValuesIn(kExitCases),
                         RowName<ExitCase>);

// A signal that arrives while ESC's exit waits for the terminal's answer ends the game by that
// signal, as at any other moment.
TEST(ExitWaitAfterEscape, ASignalDuringItEndsTheGameByThatSignal) {
    TerminalBehaviour terminal = TerminalOf(Keys::KittyProtocol);
    terminal.answersLater = false;  // the wait runs its whole half second
    GameInTerminal game(terminal);
    ASSERT_NO_FATAL_FAILURE(game.ReachTheTitle());
    game.Send(KeyEventBytes(Keys::KittyProtocol, kEscape, KeyEvent::Press));
    ASSERT_TRUE(game.PumpUntil([&](const Screen&) { return game.PopAt() != std::string::npos; },
                               kPromptTimeoutMs))
        << "the exit began";
    game.SendSignal(SIGTERM);
    ASSERT_NO_FATAL_FAILURE(game.ExpectEnd(KilledBy(SIGTERM), kExitWithoutAnswerMs));
    game.ExpectTerminalAsFound();
}

// A terminal that stops reading while the game draws (a hung emulator, a stopped SSH client)
// still gets the whole restore when it reads again, and the signal ends the game as promptly as
// ever: the frames it never read are dropped to make room.
constexpr int kStalledHoldMs = 1000;
constexpr int kLongestStallMs = 20000;

struct StalledCase {
    const char* name;
    Keys keys;
    int signalNumber;
};

const StalledCase kStalledCases[] = {
    {"KittySigterm", Keys::KittyProtocol, SIGTERM},
    {"BytesOnlySighup", Keys::BytesOnly, SIGHUP},
};

class TerminalThatStopsReading : public testing::TestWithParam<StalledCase> {};

TEST_P(TerminalThatStopsReading, GetsTheRestoreWhenItReadsAgain) {
    const StalledCase& row = GetParam();
    GameInTerminal game(TerminalOf(row.keys), Launch{.keepInputQueue = true});
    ASSERT_NO_FATAL_FAILURE(game.PlayUpToTheGame());
    game.StopReading();
    // LEFT held: the view turns, and every frame is new.
    for (int stalled = 0; !game.OutputQueueFull() && stalled < kLongestStallMs;
         stalled += kStalledHoldMs) {
        game.Hold({kLeft}, kStalledHoldMs);
    }
    ASSERT_TRUE(game.OutputQueueFull()) << "the game's frames never filled the terminal's queue";
    const auto sentAt = Clock::now();
    game.SendSignal(row.signalNumber);
    ASSERT_NO_FATAL_FAILURE(game.ExpectEnd(KilledBy(row.signalNumber), kPromptReactionMs));
    std::printf("ended %d ms after the signal\n", MillisecondsBetween(sentAt, game.ExitedAt()));
    game.ResumeReading();
    game.Pump(200);
    game.ExpectTerminalAsFound();
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminalThatStopsReading, testing::ValuesIn(kStalledCases),
                         RowName<StalledCase>);

// A working folder whose Audio/start.wav is a valid WAV of several gibibytes, almost all of it a
// hole in the file: no disk space, but reading it would take seconds and as many gigabytes.
class LargeSoundFolder {
public:
    static constexpr std::uint32_t kFileBytes = 3U << 30;

    LargeSoundFolder() {
        char folder[] = "/tmp/gloomhall-e2e-XXXXXX";
        if (mkdtemp(folder) != nullptr) {
            folder_ = folder;
            std::filesystem::create_directories(folder_ + "/Audio");
            WriteHeader(folder_ + "/Audio/start.wav");
        }
    }
    ~LargeSoundFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    LargeSoundFolder(const LargeSoundFolder&) = delete;
    LargeSoundFolder& operator=(const LargeSoundFolder&) = delete;

    const std::string& Path() const { return folder_; }

private:
    // Mono 16-bit PCM at 44.1 kHz whose data runs to the end of the file.
    static void WriteHeader(const std::string& path) {
        constexpr std::uint32_t kHeaderBytes = 44;
        constexpr std::uint32_t kRate = 44100;
        std::string header = "RIFF";
        Put32(header, kFileBytes - 8);
        header += "WAVEfmt ";
        Put32(header, 16);
        Put16(header, 1);  // PCM
        Put16(header, 1);  // mono
        Put32(header, kRate);
        Put32(header, kRate * 2);
        Put16(header, 2);
        Put16(header, 16);
        header += "data";
        Put32(header, kFileBytes - kHeaderBytes);
        std::ofstream(path, std::ios::binary) << header;
        [[maybe_unused]] const int resized = truncate(path.c_str(), kFileBytes);
    }
    static void Put16(std::string& bytes, std::uint32_t value) {
        bytes += static_cast<char>(value & 0xFF);
        bytes += static_cast<char>((value >> 8) & 0xFF);
    }
    static void Put32(std::string& bytes, std::uint32_t value) {
        Put16(bytes, value & 0xFFFF);
        Put16(bytes, value >> 16);
    }

    std::string folder_;
};

// Such a file is refused (the game never holds a fraction of it in memory), start-up takes its
// usual time, and SIGTERM acts within a second, whether it comes while the sounds load or later.
struct LargeSoundCase {
    const char* name;
    bool signalDuringTheLoad;  // else once the intro shows
};

const LargeSoundCase kLargeSoundCases[] = {
    {"SigtermWhileTheSoundsLoad", true},
    {"SigtermOnceTheIntroShows", false},
};

class LargeSoundFile : public testing::TestWithParam<LargeSoundCase> {};

TEST_P(LargeSoundFile, IsRefusedAndSignalsActAtOnce) {
    const LargeSoundFolder folder;
    ASSERT_EQ(std::filesystem::file_size(folder.Path() + "/Audio/start.wav"),
              LargeSoundFolder::kFileBytes);
    // SDL's disk driver stands in for a sound device: without a device nothing is loaded.
    const Launch launch{.audioDevice = folder.Path() + "/output.raw", .startFolder = folder.Path()};
    GameInTerminal game(TerminalOf(Keys::KittyProtocol), launch);
    if (GetParam().signalDuringTheLoad) {
        // The modes go on after the probe, just before the sounds load.
        ASSERT_TRUE(game.PumpUntil(
            [&](const Screen&) { return game.Output().find("\x1b[?1004h") != std::string::npos; },
            kPromptTimeoutMs));
        game.Pump(300);  // the device is open, and a file that is read is being read
    } else {
        ASSERT_NO_FATAL_FAILURE(game.ReachTheIntro());
    }
    const auto sentAt = Clock::now();
    game.SendSignal(SIGTERM);
    ASSERT_NO_FATAL_FAILURE(game.ExpectEnd(KilledBy(SIGTERM), kPromptReactionMs));
    std::printf("ended %d ms after the signal\n", MillisecondsBetween(sentAt, game.ExitedAt()));
    game.ExpectTerminalAsFound();
    EXPECT_LT(game.PeakMemoryBytes(), static_cast<long>(LargeSoundFolder::kFileBytes / 8))
        << "the file was read";
}

INSTANTIATE_TEST_SUITE_P(StartUp, LargeSoundFile, testing::ValuesIn(kLargeSoundCases),
                         RowName<LargeSoundCase>);

// A key-up that reaches the game in two reads 70 ms apart, as over a slow link: the key stops,
// the record's digits choose no weapon, and its ESC alone does not end the game.
const TestKey kTwo{"50", "2", 0x32, 0x03, '2', 0};
constexpr int kKeyUpTailAfterMs = 70;
// The shotgun's picture, the larger of the two, drawn over rows 27 to 39 from column 80.
constexpr int kWeaponTop = 27;
constexpr int kWeaponLeft = 80;
constexpr int kWeaponWidth = 25;

Screen WeaponArea(const Screen& screen) {
    Screen area;
    for (int row = kWeaponTop; row < kRows; ++row) {
        area.push_back(screen[row].substr(kWeaponLeft, kWeaponWidth));
    }
    return area;
}

struct SplitKeyUpCase {
    const char* name;
    Keys keys;
    std::string splitAfter;  // the first piece of the key-up ends with this
};

const SplitKeyUpCase kSplitKeyUpCases[] = {
    {"KittyAfterItsFirstSeparator", Keys::KittyProtocol, ";"},
    {"KittyAfterItsEscape", Keys::KittyProtocol, "\x1b"},
    {"Win32AfterItsFirstSeparator", Keys::Win32InputMode, ";"},
    {"Win32AfterItsEscape", Keys::Win32InputMode, "\x1b"},
};

class SplitKeyUp : public testing::TestWithParam<SplitKeyUpCase> {};

TEST_P(SplitKeyUp, StopsTheKeyAndTypesNothing) {
    const SplitKeyUpCase& row = GetParam();
    GameInTerminal game(TerminalOf(row.keys));
    ASSERT_NO_FATAL_FAILURE(game.PlayUpToTheGame());
    const Screen pistol = WeaponArea(game.Rows());
    game.Type(kTwo);
    game.Settle();
    const Screen shotgun = WeaponArea(game.Rows());
    ASSERT_NE(shotgun, pistol) << "2 chose the shotgun";

    // LEFT turns the view for as long as the game takes it to be down: a lost key-up would turn
    // it for ever, however late a busy machine passes the tail on (a walk would end at a wall).
    const std::string keyUp = KeyEventBytes(row.keys, kLeft, KeyEvent::Release);
    const std::size_t split = keyUp.find(row.splitAfter) + row.splitAfter.size();
    game.Send(KeyEventBytes(row.keys, kLeft, KeyEvent::Press) + keyUp.substr(0, split));
    game.Pump(kKeyUpTailAfterMs);
    game.Send(keyUp.substr(split));
    game.Settle();
    EXPECT_TRUE(game.StaysStill()) << "LEFT still turns after its key-up";
    EXPECT_EQ(WeaponArea(game.Rows()), shotgun) << "the key-up chose a weapon";
    EXPECT_FALSE(game.WaitForExit(100).has_value()) << "the key-up ended the game";

    game.Type(kEscape);
    ASSERT_NO_FATAL_FAILURE(game.ExpectEnd(ExitedWith(0)));
    game.ExpectTerminalAsFound();
}

INSTANTIATE_TEST_SUITE_P(Terminals, SplitKeyUp, testing::ValuesIn(kSplitKeyUpCases),
                         RowName<SplitKeyUpCase>);

#ifdef __linux__
// A terminal that refuses raw mode: the game says what failed, ends with status 1, and has taken
// neither the screen nor the settings.
TEST(TerminalRefusingItsSettings, SaysWhatFailedAndExitsWithStatus1) {
    GameInTerminal game(TerminalOf(Keys::KittyProtocol),
                        Launch{.preload = REFUSE_TERMINAL_SETTINGS_LIBRARY});
    ASSERT_NO_FATAL_FAILURE(game.ExpectEnd(ExitedWith(1)));
    EXPECT_NE(game.Output().find("gloomhall: cannot put the terminal in raw mode"),
              std::string::npos)
        << game.Output();
    EXPECT_EQ(Count(game.Output(), "\x1b[?1049h"), 0) << "the screen was never taken";
    game.ExpectTerminalRestored();
}
#endif

TEST(NotATerminal, SaysSoAndExitsWithStatus1) {
    FILE* run = popen(GLOOMHALL_EXECUTABLE " </dev/null 2>&1", "r");
    ASSERT_NE(run, nullptr);
    std::string message;
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, run) != nullptr) {
        message += chunk;
    }
    const int status = pclose(run);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_NE(message.find("must be a terminal"), std::string::npos) << message;
}

}  // namespace
