#include "frame_views.h"

#include <ctime>
#include <random>

#include "game/movement.h"

namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr unsigned kRandomSeed = 20261212;
constexpr int kDroppedBits = 8;  // of the engine's 32, leaving a float's 24
constexpr float kUnitPerStep = 0x1p-24f;

}  // namespace

BenchView GameView(float x, float y, float heading) {
    return BenchView{PlayerState{.x = x, .heading = heading, .y = y, .speed = kWalkingSpeed},
                     CastMode::Game};
}

void PlaceThePlayer(const BenchView& view) {
    thePlayer.x = view.player.x;
    thePlayer.y = view.player.y;
    thePlayer.heading = view.player.heading;
}

std::vector<BenchView> RandomGameViews(const LevelMap& map) {
    // The engine's output is the same in every standard library; its distributions are not, and
    // the native and WebAssembly benchmarks must draw the same views.
    std::mt19937 random(kRandomSeed);
    const auto unit = [&random] {  // in [0, 1), from the top 24 bits
        return static_cast<float>(random() >> kDroppedBits) * kUnitPerStep;
    };
    std::vector<BenchView> views;
    while (static_cast<int>(views.size()) < kRandomViews) {
        const int index = static_cast<int>(random() % kMapCells);
        if (map[index] != kFloorCell) {
            continue;
        }
        const float x = static_cast<float>(index % kMapColumns) + unit();
        const float y = static_cast<float>(index / kMapColumns) + unit();
        views.push_back(GameView(x, y, unit() * kTwoPi));
    }
    return views;
}

double ProcessorSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}
