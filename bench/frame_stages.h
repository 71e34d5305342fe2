// The stages of one game frame, one by one in the game's order, for benchmarks that cut the frame
// after each of them: a stage costs the difference between the frame cut after it and the frame
// cut before it.
#pragma once

#include <string>
#include <vector>

#include "game/game_loop.h"
#include "render/fast_cast.h"

// What the stages of one frame work on.
struct FrameWork {
    GameSession game;
    CastPath path;
    float dt = 0.0f;
    ViewCast view{};
    ColumnHits hits{};
};

struct FrameStage {
    const char* name;
    void (*run)(FrameWork&);
};

// The game as it starts, in its first level.
GameSession StartBenchGame();

const std::vector<FrameStage>& FrameStages();

// Runs the first `stages` stages of a frame on `work`.
void RunFirstStages(FrameWork& work, int stages);

// "frame_cut_after/<the last stage's name>/<the path's name>".
std::string FrameCutName(int stages, CastPath path);
