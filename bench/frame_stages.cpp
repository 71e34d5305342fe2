/*
 * Splits one game frame into eight stage functions over a shared FrameWork, listed in a static
 * table in the game's order so a benchmark can run any prefix of them. Each stage uses what
 * earlier ones left: the clock stage sets dt for the window title stage, the stop cells and aim
 * stages fill work.view, the march turns that view into work.hits, and shading draws those hits
 * into the session's buffer before the HUD and the present. RunFirstStages runs a prefix, and
 * FrameCutName names it by its last stage.
 */
#include "frame_stages.h"

#include "flow/level_data.h"
#include "render/cast_paths.h"
#include "render/hud.h"
#include "render/row_shading.h"
#include "render/window_title.h"

namespace {

void ClockAndKeys(FrameWork& work) {
    work.dt = NextFrameTime(work.game.clock);
    HandleGameKeys(work.game, work.dt);
}
void StopCellsStage(FrameWork& work) {
    BuildStopCells(work.path, work.game.map, CastMode::Game, work.view.cells);
}
// Aims from the global thePlayer, which the benchmarks move with PlaceThePlayer before each frame,
// not from anything in work.game.
void AimStage(FrameWork& work) {
    AimColumns(work.path, thePlayer, work.view);
}
void MarchStage(FrameWork& work) {
    CastColumns(work.path, work.view, work.hits);
}
void ShadeStage(FrameWork& work) {
    // The palette is chosen again on every frame, so a flashlight toggled by the keys stage shows
    // in the same frame's shading.
    const ShadePalette palette =
        work.game.flags.flashlightOn ? ShadePalette::Lit : ShadePalette::Dark;
    ShadeRows(*work.game.target.buffer, work.hits, palette, work.path);
}
void HudStage(FrameWork& work) {
    GameSession& game = work.game;
    DrawHud(*game.target.buffer, game.map, thePlayer.x, thePlayer.y, game.flags, game.pistol,
            game.shotgun);
}
void TitleStage(FrameWork& work) {
    UpdateWindowTitle(work.game.title, work.dt);
}
void PresentStage(FrameWork& work) {
    PresentFrame(*work.game.target.buffer, work.game.target.screen);
}

}  // namespace

GameSession StartBenchGame() {
    return SetUpGame(BuildLevelMap(), BuildPistolSprite(), BuildShotgunSprite(),
                     u"Gloomhall: Descent");
}

const std::vector<FrameStage>& FrameStages() {
    static const std::vector<FrameStage> stages{
        {"1_clock_and_keys", ClockAndKeys}, {"2_stop_cells", StopCellsStage},
        {"3_aim_columns", AimStage},        {"4_march", MarchStage},
        {"5_shade_rows", ShadeStage},       {"6_hud", HudStage},
        {"7_window_title", TitleStage},     {"8_present", PresentStage},
    };
    return stages;
}

// Runs stages 0 to stages - 1; stages above FrameStages().size() would index past the table.
void RunFirstStages(FrameWork& work, int stages) {
    for (int stage = 0; stage < stages; ++stage) {
        FrameStages()[stage].run(work);
    }
}

// stages is a count, so 1 names the first stage; it must be at least 1.
std::string FrameCutName(int stages, CastPath path) {
    return std::string("frame_cut_after/") + FrameStages()[stages - 1].name + "/" +
           CastPathName(path);
}
