// The order of a whole run: intro, title screen, game, and the ways out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <sstream>
#include <system_error>

#include "flow/level_data.h"
#include "game/game_loop.h"
#include "game/player_state.h"
#include "platform/script/script_platform.h"
#include "scripted_run.h"

using namespace script;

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

// Stands for a disk that fills up: keeps the first `room` bytes written to it, then fails as a
// full disk does.
class FillingDisk : public std::streambuf {
public:
    explicit FillingDisk(std::size_t room) : room_(room) {}
    const std::string& Kept() const { return kept_; }

protected:
    std::streamsize xsputn(const char* bytes, std::streamsize count) override {
        const auto taken = std::min(static_cast<std::size_t>(count), room_ - kept_.size());
        kept_.append(bytes, taken);
        if (taken < static_cast<std::size_t>(count)) {
            errno = ENOSPC;
        }
        return static_cast<std::streamsize>(taken);
    }
    int_type overflow(int_type byte) override {
        const char text = traits_type::to_char_type(byte);
        return xsputn(&text, 1) == 1 ? byte : traits_type::eof();
    }

private:
    std::size_t room_;
    std::string kept_;
};

// Stands for output that takes every byte but fails when flushed, as an I/O error shows.
class FailingFlush : public std::stringbuf {
protected:
    int sync() override {
        errno = EIO;
        return -1;
    }
};

bool EndsAsIfComplete(const std::string& transcript) {
    const auto endsWith = [&](const std::string& tail) {
        return transcript.size() >= tail.size() &&
               transcript.compare(transcript.size() - tail.size(), tail.size(), tail) == 0;
    };
    return endsWith("exit 0\n") || endsWith("end of script\n");
}

TEST(ProgramFlow, ATranscriptThatCannotBeWrittenInFullEndsTheRunAsAFailure) {
    const std::string script = ReadFixture("enter-then-escape.txt");
    const std::string whole = ReadFixture("enter-then-escape.out");
    const std::string diskFull =
        "cannot write the transcript: " + std::generic_category().message(ENOSPC);
    struct Case {
        std::size_t room;
        int code;
        std::string error;
    };
    const Case cases[] = {
        {0, kTranscriptFailedStatus, diskFull},                 // the first line fails
        {5000, kTranscriptFailedStatus, diskFull},              // inside the first frame
        {whole.size() - 1, kTranscriptFailedStatus, diskFull},  // the last byte fails
        {whole.size(), 0, ""},
    };
    for (const Case& c : cases) {
        FillingDisk disk(c.room);
        std::ostream transcript(&disk);
        const ScriptedRunEnded ended = RunProgramScriptInto(script, transcript);
        EXPECT_EQ(ended.code, c.code) << "room " << c.room;
        EXPECT_EQ(ended.error, c.error) << "room " << c.room;
        EXPECT_EQ(disk.Kept(), whole.substr(0, c.room)) << "room " << c.room;
        EXPECT_EQ(EndsAsIfComplete(disk.Kept()), c.code == 0) << "room " << c.room;
    }
}

TEST(ProgramFlow, AFailedFlushAtEitherEndOfARunMakesItAFailure) {
    const std::string ioError =
        "cannot write the transcript: " + std::generic_category().message(EIO);
    for (const std::string script : {"0 ^ESC\n", "0\n"}) {  // EndProcess; the script runs out
        FailingFlush output;
        std::ostream transcript(&output);
        const ScriptedRunEnded ended = RunProgramScriptInto(script, transcript);
        EXPECT_EQ(ended.code, kTranscriptFailedStatus) << script;
        EXPECT_EQ(ended.error, ioError) << script;
    }
}

}  // namespace
