#pragma once

#include <limits>

#include "game/gameplay/ITrajectory.h"

// Lobbed over a peak: rising with a sine-out over the first half, falling with a sine-in.
// Flights shorter than standardDist get no lift at all, longer ones exactly height.
class TrajectoryParabola : public ITrajectory {
public:
    // Places the projectile on the lob, facing the way it moves.
    void DoMove(const glm::vec3& startPos, const glm::vec3& endPos, float t) override;

    static constexpr float standardDist = 3.0f;

    float height = 2;

private:
    float peak = 0;
    // The ends and height the peak was worked out for.
    glm::vec3 peakStart{0.f};
    glm::vec3 peakEnd{0.f};
    float peakHeight = std::numeric_limits<float>::quiet_NaN();
};
