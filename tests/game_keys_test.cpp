// The keys of a game frame: their order, their tests, their sounds and flags.
#include "game/frame_clock.h"
#include "game_test_support.h"

namespace {

const std::string kPistolShot = "Audio/pistol.wav 0x20001";
const std::string kShotgunShot = "Audio/shotgun.wav 0x20001";
const std::string kPistolLoad = "Audio/pis_load.wav 0x20001";
const std::string kShotgunLoad = "Audio/sg_load.wav 0x20001";
const std::string kFlashlight = "Audio/flashlight.wav 0x20001";

using GameKeys = GameFrames;

TEST_F(GameKeys, ATapBetweenFramesTurnsWithAnArrowButMovesNobodyWithW) {
    // ^ taps a key within the frame's line, so at query time W and LEFT are up; the tap still
    // turns the player but takes no step.
    StartGame("0\n166667 ^W ^LEFT\n166667 ^S ^RIGHT\n");
    ASSERT_EQ(Frame(), -1);
    // A tap turns for one whole frame: 166667 ticks are 0.0166667 s, and the expected turn is that
    // times 4.
    const float turn = FrameSeconds(166667) * 4.0f;
    EXPECT_EQ(thePlayer.heading, 0.0f - turn);
    EXPECT_EQ(thePlayer.x, 6.0f);
    EXPECT_EQ(thePlayer.y, 20.0f);
    ASSERT_EQ(Frame(), -1);
    // RIGHT turns back by the same amount, added to the heading the first frame left.
    EXPECT_EQ(thePlayer.heading, turn + (0.0f - turn));
    EXPECT_EQ(thePlayer.y, 20.0f);
}

TEST_F(GameKeys, OneSpacePressShootsTheBlockPushedAgainstAndOnlyOnce) {
    // +W holds W into the second frame, whose line only gives its time.
    StartGame("0\n166667 +W ^SPACE\n166667\n");
    PlacePlayer(6.5f, 20.05f, 3.14159274f);  // facing the block (6, 19), one step away
    ASSERT_EQ(Frame(), -1);
    // Pushing into the block shoots it, and the cell turns to floor in that same frame.
    EXPECT_EQ(MapCell(6, 19), kFloorCell);
    EXPECT_EQ(thePlayer.x, 6.5f);
    EXPECT_NEAR(thePlayer.y, 20.05f, 1e-6f) << "the step is taken back";
    EXPECT_EQ(Sounds(), std::vector<std::string>{kPistolShot});
    ASSERT_EQ(Frame(), -1);
    EXPECT_LT(thePlayer.y, 20.0f) << "the next frame walks into the opened cell";
    // There is no second shot although W still pushes, because only the first frame had a SPACE
    // press.
    EXPECT_EQ(Sounds().size(), 1u);
}

TEST_F(GameKeys, SpaceHeldBeforeReachingABlockIsSpentOnAFreeShot) {
    // The frames are: SPACE held, then W added with SPACE still held, then one frame with no
    // change, then a SPACE tap.
    StartGame("0\n166667 +SPACE\n166667 +W\n166667\n166667 ^SPACE\n");
    PlacePlayer(6.5f, 20.1f, 3.14159274f);
    ASSERT_EQ(Frame(), -1);  // free shot: sound only, nothing moves
    EXPECT_EQ(Sounds(), std::vector<std::string>{kPistolShot});
    Frames(2);  // pushing against the block with SPACE still held
    // Held SPACE was already spent on the free shot, so pushing into the block with it held leaves
    // the block whole.
    EXPECT_EQ(MapCell(6, 19), kBreakableCell);
    EXPECT_EQ(Sounds().size(), 1u);
    ASSERT_EQ(Frame(), -1);  // a new press while pushing
    EXPECT_EQ(MapCell(6, 19), kFloorCell);
    // The tap shoots the block open and plays the pistol a second time.
    EXPECT_EQ(Sounds(), (std::vector<std::string>{kPistolShot, kPistolShot}));
}

TEST_F(GameKeys, BackingIntoABlockNeverShootsItButSpaceStillFires) {
    StartGame("0\n166667 +S ^SPACE\n");
    PlacePlayer(6.5f, 20.05f, 0.0f);  // back toward the block (6, 19)
    ASSERT_EQ(Frame(), -1);
    // S walks backward into (6, 19), and only a forward push opens a block, so the cell stays
    // breakable and the player stays put.
    EXPECT_EQ(MapCell(6, 19), kBreakableCell);
    EXPECT_EQ(thePlayer.y, 20.05f);
    EXPECT_EQ(Sounds(), std::vector<std::string>{kPistolShot});
}

TEST_F(GameKeys, WeaponKeysInOrderTheLastChosenWins) {
    struct Case {
        const char* changes;
        bool pistol;
        std::vector<std::string> sounds;
    };
    // Keys on one line act in their order: "^2 ^SPACE" fires the shotgun just chosen, and "^SPACE"
    // alone fires the pistol a fresh game holds.
    const Case cases[] = {
        {"^1 ^2", false, {kPistolLoad, kShotgunLoad}},
        {"^2", false, {kShotgunLoad}},
        {"^1", true, {kPistolLoad}},
        {"^2 ^SPACE", false, {kShotgunLoad, kShotgunShot}},
        {"^SPACE", true, {kPistolShot}},
    };
    for (const Case& c : cases) {
        StartGame("0\n166667 " + std::string(c.changes) + "\n");
        ASSERT_EQ(Frame(), -1);
        EXPECT_EQ(game_->flags.pistolSelected, c.pistol) << c.changes;
        EXPECT_EQ(game_->flags.shotgunSelected, !c.pistol) << c.changes;
        EXPECT_EQ(Sounds(), c.sounds) << c.changes;
        // transcript_ keeps its text across StartGame, so it is emptied before the next row;
        // otherwise Sounds() would also return earlier rows' sounds.
        transcript_.str("");
    }
}

TEST_F(GameKeys, ChoosingTheWeaponInHandPlaysItsReloadAgain) {
    StartGame("0\n166667 ^2\n166667 ^2\n");
    Frames(2);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{kShotgunLoad, kShotgunLoad}));
    EXPECT_TRUE(game_->flags.shotgunSelected);
}

TEST_F(GameKeys, FlashlightSwitchesWithItsSoundBothWaysAndMapSilently) {
    // The first TAB hides the map, so a fresh game shows it; both F presses make a sound and
    // neither TAB does.
    StartGame("0\n166667 ^F\n166667 ^F ^TAB\n166667 ^TAB\n");
    ASSERT_EQ(Frame(), -1);
    EXPECT_TRUE(game_->flags.flashlightOn);
    ASSERT_EQ(Frame(), -1);
    EXPECT_FALSE(game_->flags.flashlightOn);
    EXPECT_FALSE(game_->flags.mapShown);
    ASSERT_EQ(Frame(), -1);
    EXPECT_TRUE(game_->flags.mapShown);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{kFlashlight, kFlashlight}));
}

TEST_F(GameKeys, EscapeEndsAfterTheEarlierRowsWithoutFreeShotOrFrame) {
    StartGame("0\n166667 ^2 +LEFT ^F ^TAB +LSHIFT ^SPACE ^ESC\n");
    // This count is taken first so that only this frame's events are compared, not those from
    // setting up the game.
    const std::size_t eventsBefore = Events().size();
    // ESC ends the process with status 0 within this frame.
    EXPECT_EQ(Frame(), 0);
    EXPECT_TRUE(game_->flags.shotgunSelected);
    EXPECT_TRUE(game_->flags.flashlightOn);
    EXPECT_FALSE(game_->flags.mapShown);
    EXPECT_LT(thePlayer.heading, 0.0f);
    EXPECT_EQ(thePlayer.speed, 10.0f);
    const std::vector<std::string> events = Events();
    // The SPACE tapped before ESC gives no shot sound, and no frame is presented after the rows,
    // so the tail is the two sounds and the exit.
    EXPECT_EQ(
        std::vector<std::string>(events.begin() + eventsBefore, events.end()),
        (std::vector<std::string>{"sound " + kShotgunLoad, "sound " + kFlashlight, "exit 0"}));
}

TEST_F(GameKeys, TwoStillFramesPresentTheSameCellsAndOnlyTheRateChanges) {
    const ScriptedRunResult run =
        RunProgramScript("0\n1\n1 ^ENTER\n0\n200000\n166667\n");  // title, game, two frames
    // With no key changed, the two frames draw identical cells.
    EXPECT_EQ(TranscriptFrame(run.transcript, 2), TranscriptFrame(run.transcript, 3));
    const std::vector<std::string> events = TranscriptEvents(run.transcript);
    // 1 / 0.2 s gives 50, and 1 / 0.0166667 s gives 59.99988, shown to six significant digits as
    // 59.9999.
    EXPECT_NE(std::find(events.begin(), events.end(), "title Gloomhall: Descent - FPS: 50"),
              events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "title Gloomhall: Descent - FPS: 59.9999"),
              events.end());
}

}  // namespace
