// The views the frame benchmarks draw, and the processor clock they are timed with.
#pragma once

#include <vector>

#include "flow/level_data.h"
#include "game/player_state.h"
#include "render/ray_caster.h"

struct BenchView {
    PlayerState player;
    CastMode mode;
};

inline constexpr int kRandomViews = 1000;

// A game view at (x, y) with `heading`.
BenchView GameView(float x, float y, float heading);

// Puts the game's player where `view` stands.
void PlaceThePlayer(const BenchView& view);

// kRandomViews game views from a fixed seed: positions uniformly inside random floor cells of
// `map`, headings in [0, 2 pi).
std::vector<BenchView> RandomGameViews(const LevelMap& map);

// Processor seconds used by this process: other programs on the machine disturb a ratio of two
// of these less than one of wall times.
double ProcessorSeconds();
