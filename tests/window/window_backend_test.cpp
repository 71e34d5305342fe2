// The window platform through the seam, on SDL's dummy video driver with the software renderer:
// key events in, KeyState answers out; frames drawn into the window's pixels and read back
// cell for cell; repaints only for changed cells, at most once per display refresh. As in the
// game, the seam is called on a game thread (AsGame) while the test's thread keeps the window.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "cell_reader.h"
#include "flow/entry.h"
#include "key_action_cases.h"
#include "platform/key_latch.h"
#include "platform/platform.h"
#include "platform/window/window_keyboard.h"
#include "platform/window/window_platform.h"
#include "render/shading.h"
#include "window_frames.h"

using namespace window;

namespace {

// Long enough for the window's thread to have taken in what was handed to it and painted; the
// unchanged-frame test halves it for shorter pauses.
constexpr int kPaintWaitMs = 60;  // several display refreshes

// All tests in this process share one window and one platform; SetUp lets every key go, so no test
// sees keys or latches that an earlier one left behind.
class WindowBackend : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The death-test suite is an alias of this fixture and runs SetUpTestSuite too; the static
        // flag keeps the platform from being started a second time in the same process.
        static bool started = false;
        if (!started) {
            // SDL reads both variables when it starts, so they are set before StartWindowPlatform.
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("SDL_RENDER_DRIVER", "software", 1);
            StartWindowPlatform(kGameTitle);
            started = true;
        }
    }

    void SetUp() override { ForgetAllKeys(); }

    // Runs `steps` as the game runs, on a thread of its own, while this thread keeps the
    // window; returns when they are done and the window has taken all they handed over.
    static void AsGame(const std::function<void()>& steps) { RunWindowGame(steps); }

    // ASSERT_EQ in a void helper ends only this helper on failure, not the calling test;
    // SDL_PushEvent gives 1 when the event was queued.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    // Every key up and every latch read, as if the game had just started.
    static void ForgetAllKeys() {
        // The focus loss is taken in at the ClockNow below and lets go of any key still down;
        // reading each key once afterwards clears what was latched. Keys run from 1 to
        // kVirtualKeyCount - 1, so 0 is never read.
        Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
        AsGame([] {
            ClockNow();
            for (int key = 1; key < kVirtualKeyCount; ++key) {
                KeyState(key);
            }
        });
    }

    static SDL_Event WindowEvent(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        // The id of the platform's own window, so the event is taken as one for that window.
        event.window.windowID = SDL_GetWindowID(WindowPlatformView().window);
        event.window.event = what;
        return event;
    }

    // Reads the renderer, so it is called on the test's thread, outside AsGame, in every test
    // here. Only the grid's rectangle is read, so the row stride is the grid's width in pixels,
    // and width * 4 bytes for ARGB8888.
    static CellRows ReadWindow() {
        WindowView& view = WindowPlatformView();
        const int width = view.layout.width;
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * view.layout.height);
        const SDL_Rect grid{view.layout.originX, view.layout.originY, width, view.layout.height};
        EXPECT_EQ(SDL_RenderReadPixels(view.renderer, &grid, SDL_PIXELFORMAT_ARGB8888,
                                       pixels.data(), width * 4),
                  0)
            << SDL_GetError();
        // A fresh painter sized with the window's font, layout and pattern unit draws each
        // candidate character exactly as the window would at that place.
        CellPainter reference;
        SizeCellPainter(reference, view.font, view.layout, view.painter.patternUnit);
        return ReadCells(reference, view.font, pixels.data(), width);
    }

    static ScreenHandle ShowNewScreen(const FrameCells& cells) {
        // The cells are written before the screen is activated, so the first picture shown is
        // already this frame.
        const ScreenHandle screen = CreateScreen();
        WriteScreen(screen, cells.data(), kScreenCells);
        ActivateScreen(screen);
        return screen;
    }
};

// --- keys ---------------------------------------------------------------------------------------

struct TestKey {
    // The key as typed (keycode); `place` is where it sits on the keyboard (scancode). A key event
    // carries both.
    SDL_Keycode typed;
    SDL_Scancode place;
};

constexpr TestKey kW{SDLK_w, SDL_SCANCODE_W};
constexpr TestKey kS{SDLK_s, SDL_SCANCODE_S};
constexpr TestKey kF{SDLK_f, SDL_SCANCODE_F};
constexpr TestKey kLeft{SDLK_LEFT, SDL_SCANCODE_LEFT};
constexpr TestKey kEnter{SDLK_RETURN, SDL_SCANCODE_RETURN};
constexpr TestKey kLeftShift{SDLK_LSHIFT, SDL_SCANCODE_LSHIFT};
constexpr TestKey kRightShift{SDLK_RSHIFT, SDL_SCANCODE_RSHIFT};
constexpr TestKey kTab{SDLK_TAB, SDL_SCANCODE_TAB};
constexpr TestKey kOne{SDLK_1, SDL_SCANCODE_1};

using namespace key_action_cases;

// The keys of the key action table, as the window's keyboard reports them.
TestKey WindowKeyOf(int virtualKey) {
    switch (virtualKey) {
        case kKeyW:
            return kW;
        case kKeyS:
            return kS;
        case kKeyF:
            return kF;
        case kKeyLeft:
            return kLeft;
        case kKeyLeftShift:
            return kLeftShift;
        case kKeyRightShift:
            return kRightShift;
        case kKeyTab:
            return kTab;
        case kKey1:
            return kOne;
        default:
            // After recording the failure it returns W so the case can run on and report its other
            // frames.
            ADD_FAILURE() << "no window key for 0x" << std::hex << virtualKey;
            return kW;
    }
}

SDL_Event KeyEvent(Uint32 type, TestKey key, bool repeat) {
    SDL_Event event{};
    event.type = type;
    event.key.windowID = SDL_GetWindowID(WindowPlatformView().window);
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    // A repeat marks a held key's automatic repeat (Step::Down), as opposed to a fresh press
    // (Step::Press).
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = key.typed;
    event.key.keysym.scancode = key.place;
    return event;
}

TEST_F(WindowBackend, KeyEventsGiveTheKeyStateAnswers) {
    // Each case starts from all keys up. A frame's events are pushed on this thread, then one
    // ClockNow on the game's thread takes them in before that frame's answers are checked.
    for (const KeyActionCase& keyCase : kKeyActionCases) {
        ForgetAllKeys();
        int frameNumber = 0;
        for (const KeyFrame& frame : keyCase.frames) {
            ++frameNumber;
            for (const Happening& happening : frame.steps) {
                switch (happening.step) {
                    case Step::Press:
                        Push(KeyEvent(SDL_KEYDOWN, WindowKeyOf(happening.virtualKey), false));
                        break;
                    case Step::Down:
                        Push(KeyEvent(SDL_KEYDOWN, WindowKeyOf(happening.virtualKey), true));
                        break;
                    case Step::Release:
                        Push(KeyEvent(SDL_KEYUP, WindowKeyOf(happening.virtualKey), false));
                        break;
                    case Step::FocusLost:
                        Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
                        break;
                    case Step::FocusGained:
                        Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
                        break;
                }
            }
            AsGame([&] {
                ClockNow();
                for (const Answer& answer : frame.answers) {
                    EXPECT_EQ(KeyState(answer.virtualKey), answer.state)
                        << keyCase.name << ": frame " << frameNumber << ", key 0x" << std::hex
                        << answer.virtualKey;
                }
            });
        }
    }
}

TEST_F(WindowBackend, KeysAreTakenInAtClockNowOnly) {
    AsGame([] {
        ClockNow();
        // The key arrives after this ClockNow, so it must stay up until the next one takes it in.
        Push(KeyEvent(SDL_KEYDOWN, kW, false));
        SleepMs(kPaintWaitMs);  // the window has passed the key on by now
        EXPECT_EQ(KeyState(kKeyW), kUp);
        ClockNow();
        EXPECT_EQ(KeyState(kKeyW), kDownLatched);
    });
}

TEST_F(WindowBackend, AltEnterAndF11SwitchFullscreenAndNeverReachTheGame) {
    SDL_Window* window = WindowPlatformView().window;
    SDL_Event altEnter = KeyEvent(SDL_KEYDOWN, kEnter, false);
    // With left Alt held, Enter switches fullscreen and KeyState(kKeyEnter) must still read up.
    altEnter.key.keysym.mod = KMOD_LALT;
    Push(altEnter);
    AsGame([] {
        ClockNow();
        EXPECT_EQ(KeyState(kKeyEnter), kUp);
    });
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
    // F11 switches back out of fullscreen; the AsGame after it returns only once the window has
    // taken the event in.
    Push(KeyEvent(SDL_KEYDOWN, TestKey{SDLK_F11, SDL_SCANCODE_F11}, false));
    AsGame([] { ClockNow(); });
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
}

using WindowBackendDeathTest = WindowBackend;

TEST_F(WindowBackendDeathTest, ClosingTheWindowEndsTheGameWithStatusZero) {
    EXPECT_EXIT(AsGame([] {
                    // The quit comes while the game loops on ClockNow alone, so the exit with
                    // status 0 has to come from inside ClockNow.
                    Push(SDL_Event{SDL_QUIT});
                    for (;;) {
                        ClockNow();
                    }
                }),
                testing::ExitedWithCode(0), "");
}

TEST_F(WindowBackendDeathTest, ClosingTheWindowDuringTheIntroEndsTheGameAtOnce) {
    EXPECT_EXIT(AsGame([] {
                    Push(SDL_Event{SDL_QUIT});
                    // The quit must end the process while the game sleeps: if the sleep ran its
                    // full minute, _Exit(1) would give status 1 instead of 0.
                    SleepMs(60000);
                    std::_Exit(1);
                }),
                testing::ExitedWithCode(0), "");
}

TEST_F(WindowBackendDeathTest, EndProcessEndsWithTheGamesStatus) {
    constexpr int kStatus = 3;
    EXPECT_EXIT(AsGame([] { EndProcess(kStatus); }), testing::ExitedWithCode(kStatus), "");
}

#ifndef NDEBUG
// A call from the window's thread (here the test's, which keeps the window while the game runs)
// would wait for a paint that only it can make.
TEST_F(WindowBackendDeathTest, ASeamCallFromAnotherThreadThanTheGamesIsCaught) {
    EXPECT_DEATH(AsGame([] {
                     // A second thread calls the seam while the game's thread waits in join; only
                     // debug builds check this.
                     std::thread other([] { ActivateScreen(CreateScreen()); });
                     other.join();
                 }),
                 "CreateScreen called from a thread other than the game's");
}
#endif

// --- painting -----------------------------------------------------------------------------------

// First in this file: the normal console shows only until a screen buffer is activated.
TEST_F(WindowBackend, IntroTextShowsInTheWindowBeforePrintTextReturns) {
    AsGame([] {
        ClearConsole();
        // Presents are counted before printing, so a greater count shows the text was presented
        // before PrintText returned.
        const int presents = WindowPlatformView().presents;
        PrintText(kIntroFirstMessage);
        EXPECT_GT(WindowPlatformView().presents, presents);
    });
    CellRows expected(kScreenRows, std::u16string(kScreenColumns, kBlank));
    const std::string message = kIntroFirstMessage;
    // The message is ASCII, so each char widens to the same char16_t in row 0 of an otherwise
    // blank grid.
    std::copy(message.begin(), message.end(), expected[0].begin());
    EXPECT_EQ(DescribeDifferences(expected, ReadWindow()), "");
    // After ClearConsole the whole grid must read blank again.
    AsGame([] { ClearConsole(); });
    EXPECT_EQ(DescribeDifferences(CellRows(kScreenRows, std::u16string(kScreenColumns, kBlank)),
                                  ReadWindow()),
              "");
}

TEST_F(WindowBackend, AnActivatedScreenShowsAtOnceCellForCell) {
    const FrameCells frame = FirstGameFrame();
    AsGame([&] {
        // ActivateScreen must present before it returns; the count is compared afterwards.
        const int presents = WindowPlatformView().presents;
        ShowNewScreen(frame);
        EXPECT_GT(WindowPlatformView().presents, presents);
    });
    EXPECT_EQ(DescribeDifferences(FrameRows(frame.data()), ReadWindow()), "");
}

TEST_F(WindowBackend, AWrittenFrameShowsWithinARefresh) {
    const FrameCells frame = FirstGameFrame();
    AsGame([&] {
        const ScreenHandle screen = ShowNewScreen(FirstTitleFrame());
        // The title frame has been painted by now, so the write below is a change that a later
        // refresh must show.
        SleepMs(kPaintWaitMs);
        WriteScreen(screen, frame.data(), kScreenCells);
    });
    EXPECT_EQ(DescribeDifferences(FrameRows(frame.data()), ReadWindow()), "");
}

TEST_F(WindowBackend, AScreenNotShownNeverReachesTheWindow) {
    const FrameCells shown = FirstGameFrame();
    AsGame([&] {
        ShowNewScreen(shown);
        const ScreenHandle hidden = CreateScreen();
        const FrameCells other = FirstTitleFrame();
        // The writes to the hidden screen come on later refreshes, so any paint they wrongly
        // caused would have shown by the time the window is read.
        SleepMs(kPaintWaitMs);
        WriteScreen(hidden, other.data(), kScreenCells);
        SleepMs(kPaintWaitMs);
        ClockNow();
    });
    EXPECT_EQ(DescribeDifferences(FrameRows(shown.data()), ReadWindow()), "");
}

TEST_F(WindowBackend, AnUnchangedFrameIsNeverPresentedAgain) {
    FrameCells frame = FirstGameFrame();
    ScreenHandle screen = 0;
    int presents = 0;
    AsGame([&] {
        screen = ShowNewScreen(frame);
        presents = WindowPlatformView().presents;
        constexpr int kFrames = 500;
        // The pause runs at i = 0, 100, 200, 300 and 400: five pauses of 30 ms each.
        constexpr int kPauseEvery = 100;  // so that the frames span many display refreshes
        for (int i = 0; i < kFrames; ++i) {
            ClockNow();
            WriteScreen(screen, frame.data(), kScreenCells);
            if (i % kPauseEvery == 0) {
                SleepMs(kPaintWaitMs / 2);
            }
        }
    });
    EXPECT_EQ(WindowPlatformView().presents, presents);
    // One changed cell after a pause must give exactly one more present.
    frame[0] = u'X';
    AsGame([&] {
        SleepMs(kPaintWaitMs);
        WriteScreen(screen, frame.data(), kScreenCells);
    });
    EXPECT_EQ(WindowPlatformView().presents, presents + 1);
}

TEST_F(WindowBackend, AtMostOnePresentPerRefreshAndTheNewestFrameWins) {
    const FrameCells newest = FirstTitleFrame();
    AsGame([&] {
        FrameCells changing = FirstGameFrame();
        const ScreenHandle screen = ShowNewScreen(changing);
        const int presentsBefore = WindowPlatformView().presents;
        const double refreshMs = RefreshMilliseconds(WindowPlatformView());
        const auto start = std::chrono::steady_clock::now();
        constexpr auto kRunFor = std::chrono::milliseconds(300);
        int frames = 0;
        while (std::chrono::steady_clock::now() - start < kRunFor) {
            ClockNow();
            // Each write changes a cell, cycling through the grid and alternating '+' and '-', so
            // no two writes in a row are the same frame.
            changing[frames % kScreenCells] = frames % 2 == 0 ? u'+' : u'-';
            WriteScreen(screen, changing.data(), kScreenCells);
            ++frames;
        }
        const double elapsedMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        const int presents = WindowPlatformView().presents - presentsBefore;
        EXPECT_GT(frames, presents * 2) << "the loop must not wait for the window";
        EXPECT_GE(presents, 1);
        // At most one present per refresh: for example, 300 ms at a 16.7 ms refresh allows 300 /
        // 16.7 + 1 ≈ 19 presents.
        EXPECT_LE(presents, elapsedMs / refreshMs + 1);
        WriteScreen(screen, changing.data(), kScreenCells);
        // Two writes back to back: only the second may be what finally shows.
        WriteScreen(screen, newest.data(), kScreenCells);
        SleepMs(kPaintWaitMs);
        ClockNow();
    });
    EXPECT_EQ(DescribeDifferences(FrameRows(newest.data()), ReadWindow()), "");
}

TEST_F(WindowBackend, TheTitleShowsTheLastTextSet) {
    AsGame([] {
        SetWindowTitle(u"Gloomhall: Descent - FPS: 1");
        SetWindowTitle(u"Gloomhall: Descent - FPS: 2500.5");
        // Both titles are set well within this wait; the ClockNow after it comes before the title
        // is read.
        SleepMs(150);
        ClockNow();
    });
    EXPECT_STREQ(SDL_GetWindowTitle(WindowPlatformView().window),
                 "Gloomhall: Descent - FPS: 2500.5");
}

TEST_F(WindowBackend, AResizedWindowShowsTheWholeGridAgainCentred) {
    const FrameCells frame = FirstGameFrame();
    WindowView& view = WindowPlatformView();
    // Odd sizes, so the grid fits the window unevenly and the centring offsets matter.
    constexpr int kWidth = 1301;
    constexpr int kHeight = 977;
    // Resized on the window's thread before the game paints, so ShowNewScreen paints with the new
    // layout.
    SDL_SetWindowSize(view.window, kWidth, kHeight);
    AsGame([&] { ShowNewScreen(frame); });
    // The layout expected for the new size, computed independently with the font's cell aspect.
    const CellLayout expected = LayOutGrid(kWidth, kHeight, view.font.cellAspect);
    EXPECT_EQ(view.layout.width, expected.width);
    EXPECT_EQ(view.layout.height, expected.height);
    EXPECT_EQ(view.layout.originY, expected.originY);
    EXPECT_EQ(DescribeDifferences(FrameRows(frame.data()), ReadWindow()), "");
}

}  // namespace
