// Views for comparing the fast column pass with the literal one, drawn from a fixed seed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "flow/level_data.h"
#include "game/player_state.h"
#include "render/fast_cast.h"
#include "render/shading.h"

struct SweepView {
    LevelMap map;
    PlayerState player;
    CastMode mode;
    ShadePalette palette;
};

// A readable account of a view for failure messages.
std::string DescribeView(const SweepView& view);

// Makes views one after another: the level, the level with some blocks shot down, and random
// open maps (random cells of the four kinds inside a wall border); positions inside floor cells,
// on their grid lines and on their corners; headings from -1000 to 1000 radians and multiples of
// pi/4 in that range; both modes and all three palettes.
class ViewSweep {
public:
    explicit ViewSweep(std::uint32_t seed);
    SweepView Next();

private:
    LevelMap NextMap();
    PlayerState PlaceIn(const LevelMap& map);
    float NextHeading();

    std::mt19937 random_;
    LevelMap level_;
    LevelMap currentMap_;
    int viewsOnMap_ = 0;
    int count_ = 0;
};

// Names parameterised tests after the cast path.
std::string CastPathTestName(const testing::TestParamInfo<CastPath>& info);

// Marks the test skipped, saying why, when this processor cannot run `path`; called from SetUp,
// the test's body then does not run.
void SkipUnlessProcessorRuns(CastPath path);

// A test on each path the build holds (BuiltCastPaths), skipped on those this processor
// cannot run, so that a path never passes untried.
class OnEachBuiltPath : public testing::TestWithParam<CastPath> {
protected:
    void SetUp() override { SkipUnlessProcessorRuns(GetParam()); }
};

// Every column's distance bits and flags and every cell of the view, on `path` against the
// literal pass.
testing::AssertionResult FastPassMatchesLiteral(const SweepView& view, CastPath path);

// FastPassMatchesLiteral on the first `views` views of the sweep from `seed`.
testing::AssertionResult FastPassMatchesLiteralOnSweep(std::uint32_t seed, int views,
                                                       CastPath path);
