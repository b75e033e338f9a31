#pragma once

#include "game/gameplay/ITrajectory.h"

// A curve bent through one random control point drawn at launch, up to outerRange high and
// to either side.
class TrajectoryArc : public ITrajectory {
public:
    // Faces the projectile down its flight and draws the control point.
    void Init(Projectile& p) override;
    // Places the projectile on the curve, facing the way it moves.
    void DoMove(const glm::vec3& startPos, const glm::vec3& endPos, float t) override;

    float outerRange = 3;

private:
    glm::vec3 controlPoint{0.f};
};
