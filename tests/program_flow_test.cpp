// The order of a whole run: intro, title screen, game, and the ways out.
#include <gtest/gtest.h>

#include <sstream>

#include "flow/level_data.h"
#include "game/game_loop.h"
#include "game/player_state.h"
#include "platform/script/script_platform.h"
#include "scripted_run.h"

namespace {

const std::vector<std::string> kIntroEvents = {
    "sound Audio/credits.wav 0x20009",
    "cls",
    "print Marrowcliff presents...",
    "sleep 2500",
    "cls",
    "print A game inspired by r/Vaultlore",
    "sleep 2500",
    "cls",
    "sleep 1000",
    "sound Audio/theme.wav 0x20009",
};

std::vector<std::string> WithIntro(std::vector<std::string> rest) {
    std::vector<std::string> events = kIntroEvents;
    events.insert(events.end(), rest.begin(), rest.end());
    return events;
}

TEST(ProgramFlow, TitleThenGameThenEscapeInStageOrder) {
    const ScriptedRunResult run = RunProgramScript(
        "0\n"              // title set-up
        "200000\n"         // title frame 1
        "200000\n"         // title frame 2
        "200000 ^ENTER\n"  // ENTER: no frame
        "0\n"              // game set-up
        "200000\n"         // game frames, dt 0.02 s
        "200000\n"
        "200000\n"
        "200000 ^ESC\n");  // ESC: no frame
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(TranscriptEvents(run.transcript),
              WithIntro({"create 1", "activate 1", "frame 1 1", "frame 2 1",
                         "sound Audio/start.wav 0x20001", "create 2", "activate 2",
                         "title Gloomhall: Descent - FPS: 50", "frame 3 2",
                         "title Gloomhall: Descent - FPS: 50", "frame 4 2",
                         "title Gloomhall: Descent - FPS: 50", "frame 5 2", "exit 0"}));
}

TEST(ProgramFlow, EscapeOnTheTitleScreenEndsWithoutStartSoundOrGame) {
    const ScriptedRunResult run = RunProgramScript("0\n100000\n100000 ^ESC\n0\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(TranscriptEvents(run.transcript),
              WithIntro({"create 1", "activate 1", "frame 1 1", "exit 0"}));
}

TEST(ProgramFlow, EnterAndEscapeInOneTitleStepStartTheGame) {
    const ScriptedRunResult run = RunProgramScript("0\n100000 ^ENTER ^ESC\n0\n");
    EXPECT_EQ(TranscriptEvents(run.transcript),
              WithIntro({"create 1", "activate 1", "sound Audio/start.wav 0x20001", "create 2",
                         "activate 2", "end of script"}));
    EXPECT_EQ(run.exitCode, 0);
}

TEST(ProgramFlow, EnterHeldBeforeTheTitleScreenSkipsItsFrames) {
    const ScriptedRunResult run = RunProgramScript("0 +ENTER\n3\n");
    EXPECT_EQ(TranscriptEvents(run.transcript),
              WithIntro({"create 1", "activate 1", "sound Audio/start.wav 0x20001", "create 2",
                         "activate 2", "end of script"}));
}

TEST(ProgramFlow, TheGameSetsThePlayerAnewWhateverTheTitleScreenTurned) {
    RunProgramScript("0\n50000000\n0 ^ENTER\n0\n");  // 5 s of title, then the game set-up
    EXPECT_EQ(thePlayer.x, 6.0f);
    EXPECT_EQ(thePlayer.y, 20.0f);
    EXPECT_EQ(thePlayer.heading, 0.0f);
    EXPECT_EQ(thePlayer.speed, 5.0f);
}

TEST(ProgramFlow, KeysDuringTheIntroDoNothing) {
    // The intro reads no key and no clock: the first script line is the title's set-up, so a
    // tap of ESC there is read by the first title step (and ends the run), never earlier.
    const ScriptedRunResult run = RunProgramScript("0 ^ESC\n0\n");
    EXPECT_EQ(TranscriptEvents(run.transcript), WithIntro({"create 1", "activate 1", "exit 0"}));
}

TEST(ProgramFlow, AShotBlockChangesOnlyTheGamesCopyOfTheLevel) {
    // The game gets the level by value: shooting (6, 19) open in the game leaves the caller's
    // level as built.
    std::istringstream script("0\n166667 +W ^SPACE\n");
    std::ostringstream transcript;
    StartScriptedRun(ReadScript(script), transcript);
    EndRunsByThrowing(true);
    const LevelMap built = BuildLevelMap();
    GameSession game = SetUpGame(built, BuildPistolSprite(), BuildShotgunSprite(), u"G");
    thePlayer.x = 6.5f;
    thePlayer.y = 20.05f;
    thePlayer.heading = 3.14159274f;  // facing the block, one step away
    RunGameFrame(game);
    EXPECT_EQ(game.map[19 * 30 + 6], u'.');
    EXPECT_EQ(built[19 * 30 + 6], u'#');
}

}  // namespace
