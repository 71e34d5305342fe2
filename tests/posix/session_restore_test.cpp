// The terminal session's restore in a child process whose controlling terminal is a real
// pseudo-terminal: written exactly once however many threads ask at the same moment, and
// written by the crash handler even when the stack has overflowed.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/session.h"
#include "row_name.h"

using namespace posix;

namespace {

constexpr char kKittyPop[] = "\x1b[<u";
constexpr char kLeaveAlternateScreen[] = "\x1b[?1049l";
constexpr int kAskingThreads = 8;
constexpr int kRounds = 20;
constexpr int kChildTimeoutMs = 10000;

int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// The session as the game has it once started in a kitty-protocol terminal that does not answer
// at exit (so that no restore waits).
void OpenGameSession() {
    std::string error;
    if (!OpenTerminalSession(error)) {
        std::_Exit(2);
    }
    TerminalFeatures features;
    features.kittyKeyboard = true;
    EnableGameModes(features);
}

[[noreturn]] void ManyThreadsRestoreAtOnce() {
    OpenGameSession();
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kAskingThreads; ++thread) {
        threads.emplace_back([&go] {
            while (!go) {
            }
            RestoreTerminal();
        });
    }
    go = true;
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::_Exit(0);
}

// Deep enough to overflow any stack; the depth check only keeps the compiler from calling it
// endless.
int Deeper(volatile char* caller, int depth) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(caller[0] + 1);
    if (depth == INT_MAX) {
        return frame[0];
    }
    return Deeper(frame, depth + 1) + frame[0];
}

[[noreturn]] void OverflowTheStack() {
    OpenGameSession();
    volatile char start = 0;
    std::_Exit(Deeper(&start, 0));
}

// In a build with AddressSanitizer, its handler takes the fault after the game's: it reports the
// overflow and exits with status 1.
bool SanitizerReportsFaults() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
}

struct RestoreCase {
    const char* name;
    void (*child)();
    int endingSignal;  // 0: exits with status 0
};

const RestoreCase kRestoreCases[] = {
    {"ManyThreadsAskAtOnce", ManyThreadsRestoreAtOnce, 0},
    {"TheStackOverflows", OverflowTheStack, SIGSEGV},
};

// Runs `child` with a new pseudo-terminal as its controlling terminal; returns its wait status
// and everything it wrote, with the terminal's settings before and after.
struct ChildRun {
    int status = -1;
    std::string output;
    termios before{};
    termios after{};
};

ChildRun RunInTerminal(void (*child)()) {
    ChildRun run;
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        return run;
    }
    const std::string slaveName = ptsname(master);
    const int slave = open(slaveName.c_str(), O_RDWR | O_NOCTTY);
    tcgetattr(slave, &run.before);
    close(slave);
    const pid_t pid = fork();
    if (pid == 0) {
        setsid();
        const int terminal = open(slaveName.c_str(), O_RDWR);  // becomes the controlling one
        dup2(terminal, STDIN_FILENO);
        dup2(terminal, STDOUT_FILENO);
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        child();
    }
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    char chunk[4096];
    // The master reports a hang-up while no slave is open, so the wait is by the clock.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kChildTimeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        for (ssize_t count; (count = read(master, chunk, sizeof chunk)) > 0;) {
            run.output.append(chunk, static_cast<std::size_t>(count));
        }
        if (waitpid(pid, &run.status, WNOHANG) == pid) {
            break;
        }
    }
    if (!WIFEXITED(run.status) && !WIFSIGNALED(run.status)) {
        kill(pid, SIGKILL);
        waitpid(pid, &run.status, 0);
    }
    for (ssize_t count; (count = read(master, chunk, sizeof chunk)) > 0;) {
        run.output.append(chunk, static_cast<std::size_t>(count));
    }
    tcgetattr(master, &run.after);
    close(master);
    return run;
}

class SessionRestore : public testing::TestWithParam<RestoreCase> {};

TEST_P(SessionRestore, IsWrittenExactlyOnceAndTheSettingsComeBack) {
    const RestoreCase& row = GetParam();
    const int rounds = row.endingSignal == 0 ? kRounds : 1;  // a race shows in some rounds only
    for (int round = 0; round < rounds; ++round) {
        const ChildRun run = RunInTerminal(row.child);
        if (row.endingSignal == 0) {
            ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
        } else if (SanitizerReportsFaults()) {
            ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 1) << run.status;
        } else {
            ASSERT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == row.endingSignal)
                << run.status;
        }
        ASSERT_EQ(Count(run.output, kKittyPop), 1) << "round " << round;
        ASSERT_EQ(Count(run.output, kLeaveAlternateScreen), 1) << "round " << round;
        EXPECT_EQ(run.after.c_lflag, run.before.c_lflag) << "echo and lines back";
        EXPECT_EQ(run.after.c_iflag, run.before.c_iflag);
        EXPECT_EQ(run.after.c_oflag, run.before.c_oflag);
    }
}

INSTANTIATE_TEST_SUITE_P(Asked, SessionRestore, testing::ValuesIn(kRestoreCases),
                         RowName<RestoreCase>);

}  // namespace
