/*
 * Blends start to end by a clamped t, facing along the whole line throughout.
 */
#include "game/gameplay/TrajectoryLinear.h"

#include <algorithm>

void TrajectoryLinear::DoMove(const glm::vec3& startPos, const glm::vec3& endPos, float t) {
    const float u = std::clamp(t, 0.f, 1.f);
    MoveFacing(startPos + (endPos - startPos) * u, endPos - startPos);
}
