#include "render/ray_caster.h"

#include <algorithm>
#include <array>

#include "game/map_cells.h"
#include "platform/platform.h"
#include "render/exact_math.h"
#include "render/ray_stops.h"

namespace {

struct Ray {
    float dirX;
    float dirY;
};

Ray RayOfColumn(const PlayerState& player, int column) {
    const float columnIndex = static_cast<float>(column);
    const float fromLeftEdge = (columnIndex / static_cast<float>(kScreenColumns)) * kFieldOfView;
    const float leftEdge = player.heading - kFieldOfView / 2.0f;
    const float angle = fromLeftEdge + leftEdge;
    return Ray{Sine(angle), Cosine(angle)};
}

// True when the ray passes within `limit` radians of one of the two corners of the cell
// nearest to the player. The corners are generated in a fixed order and sorted stably, so
// equal distances keep that order.
bool PassesNearCorner(int cellX, int cellY, const PlayerState& player, Ray ray, float limit) {
    std::array<CornerSample, 4> corners{};
    int count = 0;
    for (int tx = 0; tx <= 1; ++tx) {
        for (int ty = 0; ty <= 1; ++ty) {
            const float vx = static_cast<float>(tx + cellX) - player.x;
            const float vy = static_cast<float>(ty + cellY) - player.y;
            const float distance = SquareRoot(vx * vx + vy * vy);
            const float cosine = (vx * ray.dirX) / distance + (vy * ray.dirY) / distance;
            corners[count++] = CornerSample{distance, cosine};
        }
    }
    std::stable_sort(
        corners.begin(), corners.end(),
        [](const CornerSample& a, const CornerSample& b) { return a.distance < b.distance; });
    bool near = false;
    for (int nearest = 0; nearest < 2; ++nearest) {
        // A NaN angle (cosine just outside -1..1, or a corner at the player) passes no test.
        if (ArcCosine(corners[nearest].cosine) < limit) {
            near = true;
        }
    }
    return near;
}

}  // namespace

ColumnHit CastColumn(const LevelMap& map, const PlayerState& player, int column, CastMode mode) {
    const Ray ray = RayOfColumn(player, column);
    float distance = 0.0f;
    while (distance < kDepthLimit) {
        distance = distance + kRayStep;
        const int cellX = TruncateToInt(ray.dirX * distance + player.x);
        const int cellY = TruncateToInt(ray.dirY * distance + player.y);
        if (!IsMapCell(cellX, cellY)) {
            return ColumnHit{kDepthLimit, false, false, false};
        }
        const StopKind stop = RayStop(KindOfCell(map[cellY * kMapColumns + cellX]), mode);
        if (stop != kPassCell) {
            const bool near = PassesNearCorner(cellX, cellY, player, ray, EdgeAngleOf(stop));
            return StoppedHit(distance, stop, near);
        }
    }
    return ColumnHit{distance, false, false, false};
}
