#pragma once

#include "game/gameplay/ITrajectory.h"

// Straight from start to end, facing along the line.
class TrajectoryLinear : public ITrajectory {
public:
    // Places the projectile on the line; past the end it stays at the end.
    void DoMove(const glm::vec3& startPos, const glm::vec3& endPos, float t) override;
};
