// Runs the game stage alone, frame by frame, on the scripted platform.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/game_loop.h"
#include "game/player_state.h"
#include "platform/script/script_platform.h"
#include "scripted_run.h"

class GameFrames : public testing::Test {
protected:
    // `script` holds the game's set-up line, then one line per frame.
    void StartGame(const std::string& script) {
        std::istringstream in(script);
        script::StartScriptedRun(script::ReadScript(in), transcript_);
        script::EndRunsByThrowing(true);
        thePlayer = kInitialPlayerState;
        game_ = std::make_unique<GameSession>(
            SetUpGame(BuildLevelMap(), BuildPistolSprite(), BuildShotgunSprite(), u"G"));
    }

    // Runs one frame; returns the exit status if ESC ended the process in it, else -1.
    int Frame() {
        try {
            RunGameFrame(*game_);
        } catch (const script::ScriptedRunEnded& ended) {
            return ended.code;
        }
        return -1;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(Frame(), -1);
        }
    }

    void PlacePlayer(float x, float y, float heading) {
        thePlayer.x = x;
        thePlayer.y = y;
        thePlayer.heading = heading;
    }

    char16_t MapCell(int x, int y) const { return game_->map[y * kMapColumns + x]; }

    std::vector<std::string> Sounds() const {
        std::vector<std::string> sounds;
        for (const std::string& event : TranscriptEvents(transcript_.str())) {
            if (event.rfind("sound ", 0) == 0) {
                sounds.push_back(event.substr(6));
            }
        }
        return sounds;
    }

    std::vector<std::string> Events() const { return TranscriptEvents(transcript_.str()); }

    std::ostringstream transcript_;
    std::unique_ptr<GameSession> game_;
};

// A script of `frames` lines of `ticks` each, with `changes` on the first of them.
inline std::string FrameLines(int frames, long long ticks, const std::string& changes = "") {
    std::string lines;
    for (int i = 0; i < frames; ++i) {
        lines += std::to_string(ticks) + (i == 0 ? " " + changes : "") + "\n";
    }
    return lines;
}

inline constexpr long long kSixtiethTicks = 166667;  // dt 0.0166667 s
