// The real gloomhall-window on a virtual X server, played as a person plays it: keys held down
// and let go with xdotool, the window read back from its pixels cell for cell. Also how the
// program refuses to start without a display or a font.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <thread>

#include "cell_reader.h"
#include "flow/entry.h"
#include "game/game_loop.h"
#include "game/movement.h"
#include "posix/row_name.h"
#include "render/hud.h"
#include "view_motions.h"
#include "window_frames.h"
#include "x11_session.h"

using namespace window;

namespace {

using Clock = std::chrono::steady_clock;

// How many times slower than a plain build the game runs here: a sanitizer's build sets
// GLOOMHALL_TEST_TIME_SCALE, and the waits grow with it, as does the slack in held keys, which the
// length of a frame bounds (a release is seen at the next frame).
double TimeScale() {
    const char* scale = std::getenv("GLOOMHALL_TEST_TIME_SCALE");
    return scale == nullptr ? 1.0 : std::max(1.0, std::atof(scale));
}

int ScaledMs(int milliseconds) {
    return static_cast<int>(milliseconds * TimeScale());
}

const int kWindowTimeoutMs = ScaledMs(20000);
const int kIntroTimeoutMs = ScaledMs(15000);
const int kScreenTimeoutMs = ScaledMs(10000);
const int kExitTimeoutMs = ScaledMs(5000);
const int kSettleMs = ScaledMs(300);        // long enough for a moving view to show that it moves
const int kStillWithinMs = ScaledMs(3000);  // a busy machine paints late, but not that late
constexpr int kTurnHoldMs = 1000;
// Down the pocket the view changes until 0.24 cells from the start and then not before row 21:
// a hold of this long ends between the two, and one released 0.2 s late would not.
constexpr int kShortWalkMs = 100;
constexpr int kMapColumnOfStart = 6;
// Slack in a walk or a turn measured against the time a key was held: a key's way through the X
// server and the window's thread to the game takes milliseconds, more on a busy machine. 25 ms
// of walking or turning; a release seen 0.2 s late would go eight times as far.
const float kWalkSlack = 0.125f * static_cast<float>(TimeScale());  // cells
const float kTurnSlack = 0.1f * static_cast<float>(TimeScale());    // radians

const PlayerState kGameStart{kGameStartX, kGameStartHeading, kGameStartY, kWalkingSpeed};

// What the programs print and play goes to files in the build's test folder.
std::string WorkFile(const std::string& name) {
    return std::string(GLOOMHALL_WORK_DIR) + "/" + name;
}

double SecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

int CellsDiffering(const CellRows& seen, const FrameCells& frame) {
    const CellRows expected = FrameRows(frame.data());
    int differing = 0;
    for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            differing += seen[row][column] != expected[row][column] ? 1 : 0;
        }
    }
    return differing;
}

PlayerState Between(const PlayerState& from, const PlayerState& to, double share) {
    const auto mix = [share](float a, float b) {
        return static_cast<float>(a + (static_cast<double>(b) - a) * share);
    };
    return {mix(from.x, to.x), mix(from.heading, to.heading), mix(from.y, to.y), from.speed};
}

// The views on a line whose frames come closest to what the window shows. Many views draw the
// same frame (the view moves by less than a cell's worth), so there is a first and a last.
struct ViewMatch {
    PlayerState first;
    PlayerState last;
    int differingCells;
};

// Samples the line from `from` to `to`; while no sample draws the frame seen, samples again
// ever closer around the best one.
ViewMatch ClosestViews(const CellRows& seen, PlayerState from, PlayerState to) {
    constexpr int kSamples = 1000;
    constexpr int kRounds = 4;
    ViewMatch best{from, from, kScreenCells + 1};
    for (int round = 0; round < kRounds && best.differingCells > 0; ++round) {
        int bestSample = 0;
        for (int sample = 0; sample <= kSamples; ++sample) {
            const PlayerState view = Between(from, to, static_cast<double>(sample) / kSamples);
            const int differing = CellsDiffering(seen, DrawGameFrame(view));
            if (differing < best.differingCells) {
                best = {view, view, differing};
                bestSample = sample;
            } else if (differing == best.differingCells) {
                best.last = view;
            }
        }
        const PlayerState low =
            Between(from, to, static_cast<double>(std::max(bestSample - 1, 0)) / kSamples);
        const PlayerState high =
            Between(from, to, static_cast<double>(std::min(bestSample + 1, kSamples)) / kSamples);
        from = low;
        to = high;
    }
    return best;
}

class WindowInXvfb : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(OpenWindowFont(font_, error)) << error;
        session_ = std::make_unique<X11Session>();
    }

    void TearDown() override {
        if (game_ > 0) {
            WaitForExit(game_, 0);
        }
        CloseWindowFont(font_);
    }

    void StartGame(const Environment& environment = {}) {
        output_ = WorkFile(TestName() + ".stdout");
        errors_ = WorkFile(TestName() + ".stderr");
        game_ =
            StartOnDisplay(*session_, GLOOMHALL_WINDOW_EXECUTABLE, environment, output_, errors_);
        window_ = session_->WaitForWindowOf(game_, kWindowTimeoutMs);
        ASSERT_NE(window_, 0u) << "no window appeared";
    }

    // The exit status once the game ends (-1 if it did not in time); checks that it printed
    // nothing.
    int ExitStatus() {
        const int status = WaitForExit(game_, kExitTimeoutMs);
        game_ = -1;
        EXPECT_EQ(FileText(output_), "");
        EXPECT_EQ(FileText(errors_), "");
        return status;
    }

    // A file name: the rows of a table are named "test/row".
    static std::string TestName() {
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '.');
        return name;
    }

    const std::uint32_t* GridPixels(const WindowImage& image) {
        const CellLayout layout = LayOutGrid(image.width, image.height, font_.cellAspect);
        if (layout.width != reference_.layout.width || layout.height != reference_.layout.height) {
            SizeCellPainter(reference_, font_, layout, 1);
        }
        return image.pixels.data() + static_cast<std::ptrdiff_t>(layout.originY) * image.width +
               layout.originX;
    }

    CellRows Read(const WindowImage& image) {
        return ReadCells(reference_, font_, GridPixels(image), image.width);
    }

    char16_t CellAt(const WindowImage& image, int column, int row) {
        return ReadCell(reference_, font_, GridPixels(image), image.width, column, row);
    }

    WindowImage Capture() { return session_->Capture(window_); }

    // The window once it stays as it is for kSettleMs after keys went up: a view that keeps
    // moving never does. How far it moved before is for the caller to check.
    WindowImage CaptureStill(const char* failure) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(kStillWithinMs);
        WindowImage before = Capture();
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kSettleMs));
            WindowImage after = Capture();
            if (after == before) {
                return after;
            }
            if (Clock::now() >= deadline) {
                ADD_FAILURE() << failure;
                return after;
            }
            before = std::move(after);
        }
    }

    // Captures the window until `done` holds, at most `timeoutMs`; fails with what it showed last.
    WindowImage WaitFor(const char* what, int timeoutMs,
                        const std::function<bool(const WindowImage&)>& done) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        WindowImage image = Capture();
        while (!done(image)) {
            if (Clock::now() >= deadline) {
                ADD_FAILURE() << "no " << what << " within " << timeoutMs
                              << " ms; the window shows:\n"
                              << RowsText(Read(image));
                return image;
            }
            image = Capture();
        }
        return image;
    }

    WindowImage WaitForRows(const char* what, int timeoutMs, const CellRows& expected) {
        return WaitFor(what, timeoutMs,
                       [&](const WindowImage& image) { return Read(image) == expected; });
    }

    bool PlayerInMapRow(const WindowImage& image, int mapRow) {
        return CellAt(image, kMapColumnOfStart, kMiniMapTopRow + mapRow) == kPlayerMark;
    }

    void Keys(const char* action, const std::vector<std::string>& keys) {
        std::vector<std::string> arguments{action};
        arguments.insert(arguments.end(), keys.begin(), keys.end());
        ASSERT_TRUE(session_->Xdotool(arguments)) << "xdotool " << action;
    }

    // Intro, title screen, ENTER: the first game frame, checked cell for cell.
    WindowImage PlayToTheFirstGameFrame() {
        CellRows intro(kScreenRows, std::u16string(kScreenColumns, u' '));
        const std::string first = kIntroFirstMessage;
        std::copy(first.begin(), first.end(), intro[0].begin());
        WaitForRows("first intro message alone", kIntroTimeoutMs, intro);
        intro[0].assign(kScreenColumns, u' ');
        const std::string second = kIntroSecondMessage;
        std::copy(second.begin(), second.end(), intro[0].begin());
        WaitForRows("second intro message alone", kIntroTimeoutMs, intro);
        WaitFor("title screen", kIntroTimeoutMs, [&](const WindowImage& image) {
            const CellRows rows = Read(image);
            return rows[0].rfind(u"Gloomhall: Descent ", 0) == 0 &&
                   rows[2].rfind(u"Press ENTER to start", 0) == 0;
        });
        EXPECT_TRUE(session_->Xdotool({"windowfocus", "--sync", std::to_string(window_)}));
        Keys("key", {"Return"});
        const FrameCells firstGameFrame = FirstGameFrame();
        return WaitForRows("first game frame", kScreenTimeoutMs, FrameRows(firstGameFrame.data()));
    }

    WindowFont font_;
    CellPainter reference_;
    std::unique_ptr<X11Session> session_;
    pid_t game_ = -1;
    Window window_ = 0;
    std::string output_;
    std::string errors_;
};

TEST_F(WindowInXvfb, TurnsForAsLongAsRightIsHeldAndTakesTwoKeysAtOnce) {
    StartGame();
    const WindowImage firstFrame = PlayToTheFirstGameFrame();
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(CellsDiffering(Read(firstFrame), DrawGameFrame(kGameStart)), 0)
        << "the test composes the game's frames as the game does";
    EXPECT_TRUE(WriteGreyPng(firstFrame, GLOOMHALL_SCREENSHOT)) << GLOOMHALL_SCREENSHOT;
    const std::regex titleWithRate("Gloomhall: Descent - FPS: [0-9.e+]+");
    WaitFor("frame rate in the title", kScreenTimeoutMs, [&](const WindowImage&) {
        return std::regex_match(session_->Title(window_), titleWithRate);
    });

    // RIGHT held for a second: the view turns at the turn rate for as long as it is held. From
    // the corner where the game starts every hundredth of a radian draws another frame.
    const auto turnPressed = Clock::now();
    Keys("keydown", {"Right"});
    const auto turnDown = Clock::now();
    std::this_thread::sleep_until(turnPressed + std::chrono::milliseconds(kTurnHoldMs));
    const auto turnReleased = Clock::now();
    Keys("keyup", {"Right"});
    const auto turnUp = Clock::now();
    const WindowImage afterTurn = CaptureStill("the view kept turning after RIGHT went up");
    PlayerState turnFrom = kGameStart;
    PlayerState turnTo = kGameStart;
    turnFrom.heading =
        kTurnRate * static_cast<float>(SecondsBetween(turnDown, turnReleased)) - kTurnSlack;
    turnTo.heading =
        kTurnRate * static_cast<float>(SecondsBetween(turnPressed, turnUp)) + kTurnSlack;
    const ViewMatch turn = ClosestViews(Read(afterTurn), turnFrom, turnTo);
    EXPECT_EQ(turn.differingCells, 0)
        << "no heading from " << turnFrom.heading << " to " << turnTo.heading
        << " draws what the window shows after RIGHT was held for "
        << SecondsBetween(turnDown, turnReleased) << " to " << SecondsBetween(turnPressed, turnUp)
        << " s";
    EXPECT_TRUE(PlayerInMapRow(afterTurn, 20)) << "turning moved the player";

    // W and LEFT together. Facing the pocket's side W alone is stopped by the walls and LEFT
    // alone does not move; only the two at once bring the player down into map row 21.
    Keys("keydown", {"w", "Left"});
    WaitFor("step into map row 21", kScreenTimeoutMs,
            [&](const WindowImage& image) { return PlayerInMapRow(image, 21); });
    Keys("keyup", {"w", "Left"});
    const WindowImage afterBoth = CaptureStill("the player kept moving after the keys went up");
    EXPECT_FALSE(afterBoth == afterTurn);

    Keys("key", {"Escape"});
    EXPECT_EQ(ExitStatus(), 0);
}

TEST_F(WindowInXvfb, WalksWhileWIsHeldStopsWhenItGoesUpAndEndsWhenClosed) {
    // Its sound goes to a file, through SDL's disk driver.
    const std::string sound = WorkFile(TestName() + ".audio");
    StartGame({{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", sound}});
    PlayToTheFirstGameFrame();
    ASSERT_FALSE(HasFailure());

    // A short hold of W walks the player part of the way down the pocket, and no farther.
    const auto walkPressed = Clock::now();
    Keys("keydown", {"w"});
    const auto walkDown = Clock::now();
    std::this_thread::sleep_until(walkPressed + std::chrono::milliseconds(kShortWalkMs));
    const auto walkReleased = Clock::now();
    Keys("keyup", {"w"});
    const auto walkUp = Clock::now();
    const WindowImage afterWalk = CaptureStill("the player kept walking after W went up");
    const PlayerState pocketEnd{kGameStartX, kGameStartHeading, kGameStartY + 2.0f, kWalkingSpeed};
    const ViewMatch walk = ClosestViews(Read(afterWalk), kGameStart, pocketEnd);
    ASSERT_EQ(walk.differingCells, 0) << "no view down the pocket draws what the window shows";
    // The positions that draw this frame include one as far as W was held: no farther, as a
    // game that saw the release late would have walked, and no shorter.
    EXPECT_LE(walk.first.y - kGameStartY,
              kWalkingSpeed * SecondsBetween(walkPressed, walkUp) + kWalkSlack)
        << "walked up to " << walk.last.y - kGameStartY << " cells";
    EXPECT_GE(walk.last.y - kGameStartY,
              kWalkingSpeed * SecondsBetween(walkDown, walkReleased) - kWalkSlack)
        << "walked from " << walk.first.y - kGameStartY << " cells";

    // Held again, W walks on into the next row of the map.
    Keys("keydown", {"w"});
    WaitFor("step into map row 21", kScreenTimeoutMs,
            [&](const WindowImage& image) { return PlayerInMapRow(image, 21); });
    Keys("keyup", {"w"});

    session_->AskToClose(window_);
    EXPECT_EQ(ExitStatus(), 0);
    const std::string played = FileText(sound);
    EXPECT_NE(played.find_first_not_of('\0'), std::string::npos)
        << "the intro's and the title's music were not heard";
}

TEST_F(WindowInXvfb, WithoutAWindowManagerFullscreenFillsTheDisplayAndTheGridFollows) {
    StartGame();
    const WindowImage windowed = PlayToTheFirstGameFrame();
    ASSERT_FALSE(HasFailure());
    const FrameCells firstGameFrame = FirstGameFrame();
    const CellRows expected = FrameRows(firstGameFrame.data());
    const auto showsTheFrameAt = [&](int width, int height) {
        return [&, width, height](const WindowImage& image) {
            return image.width == width && image.height == height && Read(image) == expected;
        };
    };

    // This display has no window manager: nobody would act on a request to go fullscreen.
    Keys("key", {"F11"});
    WaitFor("the frame filling the display", kScreenTimeoutMs,
            showsTheFrameAt(session_->ScreenWidth(), session_->ScreenHeight()));
    Keys("key", {"alt+Return"});
    WaitFor("the frame in the window at its first size", kScreenTimeoutMs,
            showsTheFrameAt(windowed.width, windowed.height));
    // Repainted when the window is shown again, at the size it really has.
    Keys("key", {"F11"});
    Keys("key", {"F11"});
    WaitFor("the frame after a second round", kScreenTimeoutMs,
            showsTheFrameAt(windowed.width, windowed.height));

    Keys("key", {"Escape"});
    EXPECT_EQ(ExitStatus(), 0);
}

// --- the display or the window lost under the game -----------------------------------------

struct Loss {
    const char* name;
    std::function<void(X11Session&, Window)> cause;
    const char* messagePattern;
};

const Loss kLosses[] = {
    {"window_destroyed_by_another_program",
     [](X11Session& session, Window window) {
         EXPECT_TRUE(session.Xdotool({"windowclose", std::to_string(window)}));
     },
     "gloomhall-window: the window or its display went away \\(X error: [^\n]+\\); the "
     "game has ended\n"},
    {"display_server_ended", [](X11Session& session, Window) { session.EndServer(); },
     "gloomhall-window: the connection to the display was lost; the game has ended\n"},
};

void PrintTo(const Loss& row, std::ostream* out) {
    *out << row.name;
}

class WindowLost : public WindowInXvfb, public testing::WithParamInterface<Loss> {};

TEST_P(WindowLost, EndsTheGameWithStatus2AndOneLineSayingSo) {
    StartGame();
    ASSERT_FALSE(HasFailure());
    GetParam().cause(*session_, window_);
    const int status = WaitForExit(game_, kExitTimeoutMs);
    game_ = -1;
    EXPECT_EQ(status, 2);
    EXPECT_EQ(FileText(output_), "");
    const std::string errors = FileText(errors_);
    EXPECT_TRUE(std::regex_match(errors, std::regex(GetParam().messagePattern))) << errors;
}

INSTANTIATE_TEST_SUITE_P(Xvfb, WindowLost, testing::ValuesIn(kLosses), RowName<Loss>);

// --- the program without a display or a font ----------------------------------------------

struct Refusal {
    const char* what;
    std::vector<std::pair<const char*, const char*>> environment;  // nullptr: unset
    const char* messagePattern;
};

struct Outcome {
    int status;
    std::string output;
    std::string errors;
};

Outcome RunWith(const std::vector<std::pair<const char*, const char*>>& environment) {
    const std::string output = WorkFile("refusal.stdout");
    const std::string errors = WorkFile("refusal.stderr");
    const pid_t child = fork();
    if (child == 0) {
        for (const auto& [name, value] : environment) {
            if (value == nullptr) {
                unsetenv(name);
            } else {
                setenv(name, value, 1);
            }
        }
        freopen(output.c_str(), "w", stdout);
        freopen(errors.c_str(), "w", stderr);
        execl(GLOOMHALL_WINDOW_EXECUTABLE, GLOOMHALL_WINDOW_EXECUTABLE, nullptr);
        _exit(127);
    }
    const int status = WaitForExit(child, kWindowTimeoutMs);
    return {status, FileText(output), FileText(errors)};
}

const Refusal kRefusals[] = {
    {"no X11 or Wayland session",
     {{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"SDL_VIDEODRIVER", nullptr}},
     "gloomhall-window: no display to open a window on \\(.+\\); in a terminal, play "
     "`gloomhall` instead\n"},
    {"a video driver that fails",
     {{"SDL_VIDEODRIVER", "no-such-driver"}},
     "gloomhall-window: no display to open a window on \\(.+\\); in a terminal, play "
     "`gloomhall` instead\n"},
    {"a video driver named with a terminal escape, quoted",
     {{"SDL_VIDEODRIVER", "\x1b[31mevil"}},
     "gloomhall-window: no display to open a window on \\('\\\\x1b\\[31mevil[^\\x1b]*'\\); "
     "in a terminal, play `gloomhall` instead\n"},
    {"only a monospace font of fixed bitmap sizes",
     {{"SDL_VIDEODRIVER", "dummy"}, {"FONTCONFIG_FILE", GLOOMHALL_BITMAP_FONT_CONFIG}},
     "gloomhall-window: no scalable monospace font .+ \\(passed over, .+'/usr/share/fonts/"
     "opentype/terminus/[^']+'.*\\); install one \\(on Debian or Ubuntu: apt-get install "
     "fonts-dejavu-core\\)\n"},
    {"no font at all (fontconfig given an empty configuration)",
     {{"SDL_VIDEODRIVER", "dummy"}, {"FONTCONFIG_FILE", GLOOMHALL_EMPTY_FONT_CONFIG}},
     "gloomhall-window: no scalable monospace font .+; install one \\(on Debian or Ubuntu: apt-get "
     "install fonts-dejavu-core\\)\n"},
};

TEST(WindowProgram, WithoutDisplayOrFontSaysWhyInOneLineAndEndsWithStatus1) {
    for (const Refusal& refusal : kRefusals) {
        const Outcome outcome = RunWith(refusal.environment);
        EXPECT_EQ(outcome.status, 1) << refusal.what;
        EXPECT_EQ(outcome.output, "") << refusal.what;
        EXPECT_TRUE(std::regex_match(outcome.errors, std::regex(refusal.messagePattern)))
            << refusal.what << ": " << outcome.errors;
    }
}

}  // namespace
