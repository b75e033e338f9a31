#include "game/gameplay/TrajectoryLinear.h"

#include <algorithm>

#include "engine/Transform.h"

void TrajectoryLinear::DoMove(const glm::vec3& startPos, const glm::vec3& endPos, float t) {
    const float u = std::clamp(t, 0.f, 1.f);
    GetTransform().SetPositionAndRotation(startPos + (endPos - startPos) * u,
                                          engine::LookRotation(endPos - startPos));
}
