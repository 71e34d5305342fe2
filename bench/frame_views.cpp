#include "frame_views.h"

#include <ctime>
#include <random>

#include "game/movement.h"

namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr unsigned kRandomSeed = 20261212;

}  // namespace

BenchView GameView(float x, float y, float heading) {
    return BenchView{PlayerState{.x = x, .heading = heading, .y = y, .speed = kWalkingSpeed},
                     CastMode::Game};
}

std::vector<BenchView> RandomGameViews(const LevelMap& map) {
    std::mt19937 random(kRandomSeed);
    std::uniform_int_distribution<int> cell(0, kMapCells - 1);
    std::uniform_real_distribution<float> within(0.0f, 1.0f);
    std::uniform_real_distribution<float> heading(0.0f, kTwoPi);
    std::vector<BenchView> views;
    while (static_cast<int>(views.size()) < kRandomViews) {
        const int index = cell(random);
        if (map[index] != kFloorCell) {
            continue;
        }
        const float x = static_cast<float>(index % kMapColumns) + within(random);
        const float y = static_cast<float>(index / kMapColumns) + within(random);
        views.push_back(GameView(x, y, heading(random)));
    }
    return views;
}

double ProcessorSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}
