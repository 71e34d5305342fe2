// Turning, walking and running, with one collision test of the destination cell per step.
#pragma once

#include "flow/level_data.h"
#include "game/game_flags.h"
#include "game/player_state.h"

inline constexpr float kTurnRate = 4.0f;       // radians per second
inline constexpr float kWalkingSpeed = 5.0f;   // cells per second
inline constexpr float kRunningSpeed = 10.0f;  // cells per second

// A frame may carry the player at most this far; a longer frame time (a stall, a suspended
// process, a clock jump) moves no farther.
inline constexpr float kMaxFrameTravel = 3.0f;  // cells
// Steps of a cell or more are split into sub-steps no longer than this, so that testing only
// the destination cell can never let the player cross a wall or leave the level.
inline constexpr float kMaxSubStep = 0.5f;  // cells

// Left arrow, then right arrow, each tested nonzero, by the same amount dt * 4.0.
void TurnPlayer(PlayerState& player, float dt);

// W held: the frame's walk forward, one step of dt (or sub-steps of a long frame, see
// kMaxSubStep); entering a breakable cell asks ShootBlock, and a step into a breakable or wall
// cell is taken back.
void WalkForward(PlayerState& player, LevelMap& map, const GameFlags& flags, float dt);

// S held: the frame's walk backward, likewise; a step into a breakable or wall cell is taken
// back.
void WalkBackward(PlayerState& player, const LevelMap& map, float dt);

// Left SHIFT tested nonzero: running speed for the next frame's steps, else walking speed.
void ChooseSpeed(PlayerState& player);
