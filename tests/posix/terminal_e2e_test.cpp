// The real gloomhall in a pseudo-terminal, driven like a user: once as a terminal that only
// sends bytes, once as a terminal with the kitty keyboard protocol (press/repeat/release).
// The pseudo-terminal's output goes through a real terminal emulator (libvterm) to read the
// screen back.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "emulated_terminal.h"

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
constexpr int kExitTimeoutMs = 3000;

// A key as each kind of terminal sends it.
struct TestKey {
    std::string kittyCode;  // "119" for CSI 119 u; "D" / "C" for the arrows
    std::string bytes;      // what a terminal without the protocol sends
};

const TestKey kW{"119", "w"};
const TestKey kS{"115", "s"};
const TestKey kLeft{"D", "\x1b[D"};
const TestKey kRight{"C", "\x1b[C"};
const TestKey kEnter{"13", "\r"};
const TestKey kEscape{"27", "\x1b"};

// 1 press, 2 repeat, 3 release.
std::string KittyEvent(const TestKey& key, int eventType) {
    const std::string event = "1:" + std::to_string(eventType);
    if (key.kittyCode == "D" || key.kittyCode == "C") {
        return "\x1b[1;" + event + key.kittyCode;
    }
    return "\x1b[" + key.kittyCode + ";" + event + "u";
}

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

class GameInTerminal {
public:
    explicit GameInTerminal(bool kittyProtocol) : kitty_(kittyProtocol), screen_(kRows, kColumns) {
        winsize size{};
        size.ws_row = kRows;
        size.ws_col = kColumns;
        original_ = DefaultTerminalSettings();
        pid_ = forkpty(&master_, nullptr, &original_, &size);
        if (pid_ == 0) {
            setenv("TERM", "xterm-256color", 1);
            execl(GLOOMHALL_EXECUTABLE, GLOOMHALL_EXECUTABLE, static_cast<char*>(nullptr));
            _exit(127);
        }
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }

    ~GameInTerminal() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(master_);
    }

    GameInTerminal(const GameInTerminal&) = delete;
    GameInTerminal& operator=(const GameInTerminal&) = delete;

    // Reads what the game writes for `milliseconds`, as a terminal would.
    void Pump(int milliseconds) {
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
        while (sent < bytes.size()) {
            const ssize_t count = write(master_, bytes.data() + sent, bytes.size() - sent);
            if (count > 0) {
                sent += static_cast<std::size_t>(count);
            } else {
                Pump(5);
            }
        }
    }

    void Tap(const TestKey& key) {
        Send(kitty_ ? KittyEvent(key, 1) + KittyEvent(key, 3) : key.bytes);
    }

    void SendSignal(int signalNumber) { kill(pid_, signalNumber); }

    // Resizes the terminal window (the game gets SIGWINCH) and the emulator with it.
    void Resize(int rows, int columns) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        ioctl(master_, TIOCSWINSZ, &size);
        screen_.Resize(rows, columns);
    }

    // Holds `keys` for about `milliseconds`, taking a screen every kSampleEveryMs. With the
    // protocol: presses, repeats, releases. Without it: a byte per key, autorepeat bytes from
    // kFirstRepeatAfterMs, and the game infers the release; the repeats stop early enough that
    // the inferred hold (200 ms after the last repeat, or the learned delay plus 100 ms after a
    // lone byte) ends at about the same time.
    std::vector<Screen> Hold(const std::vector<TestKey>& keys, int milliseconds) {
        std::vector<Screen> samples;
        const auto start = Clock::now();
        auto elapsed = [&] {
            return static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start)
                    .count());
        };
        SendAll(keys, 1);
        const int lastRepeatAt = kitty_ ? milliseconds : milliseconds - kHoldAfterLastRepeatMs;
        int nextRepeat = kitty_ ? kRepeatEveryMs : kFirstRepeatAfterMs;
        int nextSample = kSampleEveryMs;
        while (elapsed() < milliseconds) {
            Pump(5);
            if (elapsed() >= nextRepeat && nextRepeat <= lastRepeatAt) {
                SendAll(keys, 2);
                nextRepeat += kRepeatEveryMs;
            }
            if (elapsed() >= nextSample) {
                samples.push_back(screen_.Rows());
                nextSample += kSampleEveryMs;
            }
        }
        if (kitty_) {
            SendAll(keys, 3);
        }
        return samples;
    }

    // Waits out the release (reported or inferred) and the frame after it.
    void Settle() { Pump(kitty_ ? 150 : 400); }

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

    // The wait status, or nothing when the game is still running after the timeout.
    std::optional<int> WaitForExit(int timeoutMs) {
        const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (Clock::now() < end) {
            Pump(20);
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                Pump(100);  // what it wrote last
                return status;
            }
        }
        return std::nullopt;
    }

    // The intro on the normal screen, the title on the alternate screen, ENTER, a game frame.
    void PlayUpToTheGame() {
        ASSERT_TRUE(PumpUntil(
            [](const Screen& s) { return RowStartsWith(s, 0, u"Marrowcliff presents..."); },
            kIntroTimeoutMs))
            << "first intro message";
        ASSERT_FALSE(screen_.alternateScreen) << "the intro runs on the normal screen";
        ASSERT_TRUE(PumpUntil(
            [](const Screen& s) { return RowStartsWith(s, 0, u"A game inspired by r/Vaultlore"); },
            kIntroTimeoutMs))
            << "second intro message";
        ASSERT_TRUE(PumpUntil(
            [](const Screen& s) {
                return RowStartsWith(s, 0, u"Gloomhall: Descent") &&
                       RowStartsWith(s, 2, u"Press ENTER to start");
            },
            kIntroTimeoutMs))
            << "title screen";
        ASSERT_TRUE(screen_.alternateScreen);
        ASSERT_FALSE(screen_.cursorVisible);
        Tap(kEnter);
        ASSERT_TRUE(PumpUntil([](const Screen& s) { return RowStartsWith(s, 0, u"Tip: "); }, 5000))
            << "game frame";
        ASSERT_EQ(MapMark(), std::make_pair(6, 20)) << "the player starts at (6, 20)";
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
        EXPECT_FALSE(screen_.alternateScreen) << "back on the main screen";
        EXPECT_TRUE(screen_.cursorVisible);
        EXPECT_EQ(Count(output_, "\x1b[>11u"), Count(output_, "\x1b[<u"))
            << "every push of keyboard flags is popped";
        EXPECT_EQ(Count(output_, "\x1b[?1004h"), Count(output_, "\x1b[?1004l"));
        EXPECT_EQ(Count(output_, "\x1b[22;0t"), Count(output_, "\x1b[23;0t"))
            << "the saved window title is restored";
    }

    const std::string& Output() const { return output_; }

private:
    static termios DefaultTerminalSettings() {
        int master = -1;
        int slave = -1;
        termios settings{};
        if (openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
            tcgetattr(slave, &settings);
            close(slave);
            close(master);
        }
        return settings;
    }

    void SendAll(const std::vector<TestKey>& keys, int eventType) {
        std::string bytes;
        for (const TestKey& key : keys) {
            bytes += kitty_ ? KittyEvent(key, eventType) : key.bytes;
        }
        Send(bytes);
    }

    void ReadAvailable() {
        char chunk[65536];
        for (;;) {
            const ssize_t count = read(master_, chunk, sizeof chunk);
            if (count <= 0) {
                return;
            }
            output_.append(chunk, static_cast<std::size_t>(count));
            screen_.Feed(std::string_view(chunk, static_cast<std::size_t>(count)));
            AnswerProbe();
        }
    }

    // The start-up probe ends with a device-attributes request; a kitty-protocol terminal also
    // answers the keyboard-flags query and the synchronized-output mode query before it.
    void AnswerProbe() {
        if (probeAnswered_ || output_.find("\x1b[c") == std::string::npos) {
            return;
        }
        probeAnswered_ = true;
        Send(kitty_ ? "\x1b[?0u\x1b[?2026;2$y\x1b[?62;22c" : "\x1b[?62;22c");
    }

    bool kitty_;
    EmulatedTerminal screen_;
    termios original_{};
    int master_ = -1;
    pid_t pid_ = -1;
    bool exited_ = false;
    bool probeAnswered_ = false;
    std::string output_;
};

class PlayedInTerminal : public testing::TestWithParam<bool> {};

std::string TerminalKind(const testing::TestParamInfo<bool>& info) {
    return info.param ? "KittyProtocol" : "BytesOnly";
}

TEST_P(PlayedInTerminal, HeldKeysActUntilReleasedAndEscapeRestoresTheTerminal) {
    const bool kitty = GetParam();
    GameInTerminal game(kitty);
    ASSERT_NO_FATAL_FAILURE(game.PlayUpToTheGame());
    EXPECT_EQ(Count(game.Output(), "\x1b[>11u"), kitty ? 2 : 0)
        << "flags 11 pushed on the main and the alternate screen, and only with the protocol";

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

    game.Tap(kEscape);
    const std::optional<int> status = game.WaitForExit(kExitTimeoutMs);
    ASSERT_TRUE(status.has_value()) << "ESC ends the game";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    game.ExpectTerminalRestored();
}

TEST_P(PlayedInTerminal, SigtermRestoresTheTerminalAndEndsBySigterm) {
    GameInTerminal game(GetParam());
    ASSERT_NO_FATAL_FAILURE(game.PlayUpToTheGame());
    game.SendSignal(SIGTERM);
    const std::optional<int> status = game.WaitForExit(kExitTimeoutMs);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << *status;
    game.ExpectTerminalRestored();
}

TEST_P(PlayedInTerminal, CtrlCEndsWithStatus130AndRestoresTheTerminal) {
    const bool kitty = GetParam();
    GameInTerminal game(kitty);
    ASSERT_NO_FATAL_FAILURE(game.PlayUpToTheGame());
    // With the protocol Ctrl+C is a key event; without it the terminal's line discipline turns
    // the byte into SIGINT.
    game.Send(kitty ? "\x1b[99;5u" : "\x03");
    const std::optional<int> status = game.WaitForExit(kExitTimeoutMs);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 130) << *status;
    game.ExpectTerminalRestored();
}

TEST(ResizedTerminal, ShowsTheSizeNeededAndRepaintsWhenLargeEnoughAgain) {
    GameInTerminal game(false);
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
    game.Tap(kEscape);
    const std::optional<int> status = game.WaitForExit(kExitTimeoutMs);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    game.ExpectTerminalRestored();
}

INSTANTIATE_TEST_SUITE_P(Terminals, PlayedInTerminal, testing::Bool(), TerminalKind);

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
