// The browser platform's handover: what the page's thread passes in reaches the game through the
// seam, and what the game does through the seam reaches the page, as the page takes it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "key_action_cases.h"
#include "platform/platform.h"
#include "platform/update_throttle.h"
#include "platform/web/page_handover.h"
#include "posix/row_name.h"

using namespace web;

namespace {

using namespace std::chrono_literals;

// Longer than the title's interval, with room for a busy machine.
constexpr auto kPastTitleInterval =
    std::chrono::milliseconds(kTitleIntervalTicks / kClockTicksPerMillisecond) + 50ms;
// Long enough that a game that did not wait would have gone on.
constexpr auto kWaitObserved = 200ms;

// SetUp shows the page before resetting, so later ClockNow calls do not block. It then takes any
// pending cells and title, so each test starts with nothing fresh, even though Backend() state
// lasts across tests.
class WebHandover : public ::testing::Test {
protected:
    void SetUp() override {
        SetPageHidden(Backend(), false);
        ResetForNewGame(Backend());
        TakeFreshCells(Backend());
        TakeFreshTitle(Backend());
    }

    static void Pass(int virtualKey, KeyAction action) {
        // The false first field marks an ordinary key event, not a loss of focus.
        PassKeyEvent(Backend(), {false, virtualKey, action});
    }
};

// The page's key events, from the shared table's steps: a focus loss (or a hidden page) lets
// every key go; a focus gain is no event.
std::vector<DisplayKeyEvent> PageEventsOf(const key_action_cases::Happening& happening) {
    using key_action_cases::Step;
    switch (happening.step) {
        case Step::Press:
            return {{false, happening.virtualKey, KeyAction::Press}};
        case Step::Down:
            return {{false, happening.virtualKey, KeyAction::Down}};
        case Step::Release:
            return {{false, happening.virtualKey, KeyAction::Release}};
        case Step::FocusLost:
            // A focus loss is sent as a single event with key 0 and the first field true.
            return {{true, 0, KeyAction::Release}};
        case Step::FocusGained:
            break;
    }
    return {};
}

class WebHandoverKeys : public WebHandover,
                        public ::testing::WithParamInterface<key_action_cases::KeyActionCase> {};

TEST_P(WebHandoverKeys, GiveTheKeyStateAnswersAtTheGamesNextClock) {
    // For each frame, all of its page events are passed, then ClockNow runs, and only then are the
    // answers checked, because key state changes only at the game's clock.
    for (const key_action_cases::KeyFrame& frame : GetParam().frames) {
        for (const key_action_cases::Happening& happening : frame.steps) {
            for (const DisplayKeyEvent& event : PageEventsOf(happening)) {
                PassKeyEvent(Backend(), event);
            }
        }
        ClockNow();
        for (const key_action_cases::Answer& answer : frame.answers) {
            EXPECT_EQ(KeyState(answer.virtualKey), answer.state)
                << "key 0x" << std::hex << answer.virtualKey;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WebHandoverKeys,
                         ::testing::ValuesIn(key_action_cases::kKeyActionCases),
                         RowName<key_action_cases::KeyActionCase>);

TEST_F(WebHandover, KeyEventsWaitForTheGamesNextClock) {
    Pass(kKeyW, KeyAction::Press);
    // A press passed in is not visible until the game's next ClockNow.
    EXPECT_EQ(KeyState(kKeyW), 0) << "taken in before ClockNow";
    ClockNow();
    // After the clock, the first press shows both the down bit and the pressed bit.
    EXPECT_EQ(static_cast<std::uint16_t>(KeyState(kKeyW)), kKeyDownBit | kKeyPressedBit);
}

TEST_F(WebHandover, AShownScreenReachesThePageAtOnceAndThenItsNewestCells) {
    const ScreenHandle screen = CreateScreen();
    // Activating the screen hands its blank cells to the page at once, with no ClockNow needed.
    ActivateScreen(screen);
    ASSERT_TRUE(TakeFreshCells(Backend()));
    EXPECT_EQ(Backend().page.cells, ConsoleModel::BlankScreenCells());

    const char16_t first[] = u"AB";
    const char16_t second[] = u"CD";
    WriteScreen(screen, first, 2);
    // Both writes cover the first two cells. Only the newest content, "CD", should reach the page.
    WriteScreen(screen, second, 2);
    // Cells are handed over at ClockNow only once their interval has passed, so this short wait
    // comes first.
    std::this_thread::sleep_for(2ms);  // past the cells' interval
    ClockNow();
    ASSERT_TRUE(TakeFreshCells(Backend()));
    EXPECT_EQ(Backend().page.cells[0], u'C');
    EXPECT_EQ(Backend().page.cells[1], u'D');
    // TakeFreshCells reports true once for each hand-over, and false when nothing new has arrived.
    EXPECT_FALSE(TakeFreshCells(Backend())) << "the same cells taken twice";
}

TEST_F(WebHandover, TheIntroOnTheNormalConsoleReachesThePageAtOnce) {
    PrintText("Hello");
    ASSERT_TRUE(TakeFreshCells(Backend()));
    EXPECT_EQ(std::u16string(Backend().page.cells.data(), 5), u"Hello");
}

TEST_F(WebHandover, TheTitleReachesThePageAtMostEveryHundredMilliseconds) {
    SetWindowTitle(u"first");
    ClockNow();
    ASSERT_TRUE(TakeFreshTitle(Backend()));
    EXPECT_EQ(Backend().page.title, u"first");

    SetWindowTitle(u"second");
    ClockNow();
    // Within the interval, the title is held back. "third" then replaces the held "second" before
    // the next hand-over.
    EXPECT_FALSE(TakeFreshTitle(Backend())) << "a title within 100 ms of the last";
    SetWindowTitle(u"third");
    // kPastTitleInterval is the title interval in milliseconds plus 50 ms of slack.
    std::this_thread::sleep_for(kPastTitleInterval);
    ClockNow();
    ASSERT_TRUE(TakeFreshTitle(Backend()));
    EXPECT_EQ(Backend().page.title, u"third") << "the newest title wins";
}

TEST_F(WebHandover, SoundRequestsReachThePageInOrderWithTheirLoopFlags) {
    PlaySoundFile(u"Audio/credits.wav", kSoundLooping);
    PlaySoundFile(u"Audio/pistol.wav", kSoundOnce);
    // Takes the pending requests into page.sounds in the order they were made. The second take
    // below finds none and leaves the list empty.
    TakeSoundRequests(Backend());
    const std::vector<SoundRequest>& sounds = Backend().page.sounds;
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].path, "Audio/credits.wav");
    EXPECT_TRUE(sounds[0].loop);
    EXPECT_EQ(sounds[1].path, "Audio/pistol.wav");
    EXPECT_FALSE(sounds[1].loop);
    TakeSoundRequests(Backend());
    EXPECT_TRUE(Backend().page.sounds.empty()) << "requests taken twice";
}

TEST_F(WebHandover, AHiddenPagesGameWaitsInItsClockUntilThePageIsShown) {
    SetPageHidden(Backend(), true);
    std::atomic<bool> clockReturned{false};
    // ClockNow runs on its own thread because it blocks while the page is hidden. If showing the
    // page never released it, join would hang.
    std::thread game([&] {
        ClockNow();
        clockReturned = true;
    });
    std::this_thread::sleep_for(kWaitObserved);
    // After kWaitObserved, the flag must still be false.
    EXPECT_FALSE(clockReturned) << "the game went on while the page was hidden";
    SetPageHidden(Backend(), false);
    game.join();
    EXPECT_TRUE(clockReturned);
}

TEST_F(WebHandover, TheEndReachesThePageOnceAndEndsOnlyTheGamesThread) {
    EXPECT_FALSE(TakeEnd(Backend()).has_value()) << "an end before the game ended";
    // EndProcess runs on a separate thread, and this test thread keeps running afterwards to read
    // the exit code 3 exactly once.
    std::thread game([] { EndProcess(3); });
    game.join();
    EXPECT_EQ(TakeEnd(Backend()), 3);
    EXPECT_FALSE(TakeEnd(Backend()).has_value()) << "one end taken twice";
}

TEST_F(WebHandover, ANewGameStartsWithNoKeyHeldAndNothingPending) {
    Pass(kKeyW, KeyAction::Press);
    ClockNow();
    Pass(kKeyS, KeyAction::Press);
    PlaySoundFile(u"Audio/theme.wav", kSoundLooping);
    // The reset drops the held W, the S press still waiting for a clock, and the pending theme
    // sound, so none of them reach the new game.
    ResetForNewGame(Backend());
    ClockNow();
    EXPECT_EQ(KeyState(kKeyW), 0);
    EXPECT_EQ(KeyState(kKeyS), 0) << "a key of the ended game";
    TakeSoundRequests(Backend());
    EXPECT_TRUE(Backend().page.sounds.empty()) << "a sound of the ended game";
}

}  // namespace
