// The browser platform's handover: what the page's thread passes in reaches the game through the
// seam, and what the game does through the seam reaches the page, as the page takes it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/web/page_handover.h"
#include "posix/row_name.h"

using namespace web;

namespace {

using namespace std::chrono_literals;

// Longer than the title's interval (100 ms), with room for a busy machine.
constexpr auto kPastTitleInterval = 150ms;
// Long enough that a game that did not wait would have gone on.
constexpr auto kWaitObserved = 200ms;

class WebHandover : public ::testing::Test {
protected:
    void SetUp() override {
        SetPageHidden(Backend(), false);
        ResetForNewGame(Backend());
        TakeFreshCells(Backend());
        TakeFreshTitle(Backend());
    }

    static void Pass(int virtualKey, KeyAction action) {
        PassKeyEvent(Backend(), {false, virtualKey, action});
    }
};

struct KeyEventsCase {
    const char* name;
    std::vector<DisplayKeyEvent> events;
    unsigned expected;  // KeyState(W)'s bits after the game's next ClockNow
};

const KeyEventsCase kKeyEventsCases[] = {
    {"press", {{false, kKeyW, KeyAction::Press}}, kKeyDownBit | kKeyPressedBit},
    {"press_then_release",
     {{false, kKeyW, KeyAction::Press}, {false, kKeyW, KeyAction::Release}},
     kKeyPressedBit},
    {"autorepeat_of_a_key_taken_up",
     {{false, kKeyW, KeyAction::Down}},
     kKeyDownBit | kKeyPressedBit},
    {"every_key_up_after_a_press",
     {{false, kKeyW, KeyAction::Press}, {true, 0, KeyAction::Release}},
     kKeyPressedBit},
    {"another_key", {{false, kKeyS, KeyAction::Press}}, 0},
};

class WebHandoverKeys : public WebHandover, public ::testing::WithParamInterface<KeyEventsCase> {};

TEST_P(WebHandoverKeys, ReachTheGameInOrderAtItsNextClock) {
    for (const DisplayKeyEvent& event : GetParam().events) {
        PassKeyEvent(Backend(), event);
    }
    EXPECT_EQ(KeyState(kKeyW), 0) << "taken in before ClockNow";
    ClockNow();
    EXPECT_EQ(static_cast<std::uint16_t>(KeyState(kKeyW)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Events, WebHandoverKeys, ::testing::ValuesIn(kKeyEventsCases),
                         RowName<KeyEventsCase>);

TEST_F(WebHandover, AutorepeatOfAHeldKeyIsNoNewPress) {
    Pass(kKeyF, KeyAction::Press);
    ClockNow();
    ASSERT_EQ(static_cast<std::uint16_t>(KeyState(kKeyF)), kKeyDownBit | kKeyPressedBit);
    Pass(kKeyF, KeyAction::Down);
    ClockNow();
    EXPECT_EQ(static_cast<std::uint16_t>(KeyState(kKeyF)), kKeyDownBit);
}

TEST_F(WebHandover, AShownScreenReachesThePageAtOnceAndThenItsNewestCells) {
    const ScreenHandle screen = CreateScreen();
    ActivateScreen(screen);
    ASSERT_TRUE(TakeFreshCells(Backend()));
    EXPECT_EQ(Backend().page.cells, ConsoleModel::BlankScreenCells());

    const char16_t first[] = u"AB";
    const char16_t second[] = u"CD";
    WriteScreen(screen, first, 2);
    WriteScreen(screen, second, 2);
    std::this_thread::sleep_for(2ms);  // past the cells' interval
    ClockNow();
    ASSERT_TRUE(TakeFreshCells(Backend()));
    EXPECT_EQ(Backend().page.cells[0], u'C');
    EXPECT_EQ(Backend().page.cells[1], u'D');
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
    EXPECT_FALSE(TakeFreshTitle(Backend())) << "a title within 100 ms of the last";
    SetWindowTitle(u"third");
    std::this_thread::sleep_for(kPastTitleInterval);
    ClockNow();
    ASSERT_TRUE(TakeFreshTitle(Backend()));
    EXPECT_EQ(Backend().page.title, u"third") << "the newest title wins";
}

TEST_F(WebHandover, SoundRequestsReachThePageInOrderWithTheirLoopFlags) {
    PlaySoundFile(u"Audio/credits.wav", kSoundLooping);
    PlaySoundFile(u"Audio/pistol.wav", kSoundOnce);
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
    std::thread game([&] {
        ClockNow();
        clockReturned = true;
    });
    std::this_thread::sleep_for(kWaitObserved);
    EXPECT_FALSE(clockReturned) << "the game went on while the page was hidden";
    SetPageHidden(Backend(), false);
    game.join();
    EXPECT_TRUE(clockReturned);
}

TEST_F(WebHandover, TheEndReachesThePageOnceAndEndsOnlyTheGamesThread) {
    EXPECT_FALSE(TakeEnd(Backend()).has_value()) << "an end before the game ended";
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
    ResetForNewGame(Backend());
    ClockNow();
    EXPECT_EQ(KeyState(kKeyW), 0);
    EXPECT_EQ(KeyState(kKeyS), 0) << "a key of the ended game";
    TakeSoundRequests(Backend());
    EXPECT_TRUE(Backend().page.sounds.empty()) << "a sound of the ended game";
}

}  // namespace
