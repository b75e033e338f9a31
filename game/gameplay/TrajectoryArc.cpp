#include "game/gameplay/TrajectoryArc.h"

#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "game/gameplay/Projectile.h"

void TrajectoryArc::Init(Projectile& p) {
    ITrajectory::Init(p);
    const glm::vec3 dir = p.destination - p.startPos;
    GetTransform().SetRotation(engine::LookRotation(dir));
    // Drawn in this order, so a seeded run bends every arrow the same way.
    engine::Random& random = GetWorld().GetService<engine::Random>();
    const float r1 = random.Range(0.f, 0.3f);
    const float r2 = random.Range(0.f, outerRange);
    const float r3 = random.Range(-outerRange, outerRange);
    // A world point, not an offset from the start.
    controlPoint = dir * r1 + glm::vec3(0.f, 1.f, 0.f) * r2 + glm::vec3(1.f, 0.f, 0.f) * r3;
}

void TrajectoryArc::DoMove(const glm::vec3& startPos, const glm::vec3& endPos, float t) {
    const float s = 1.f - t;
    // A cubic curve whose two inner points are both the control point.
    const glm::vec3 position = s * s * s * startPos + 3.f * s * s * t * controlPoint +
                               3.f * s * t * t * controlPoint + t * t * t * endPos;
    MoveOnward(position);
}
