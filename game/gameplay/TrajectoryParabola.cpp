#include "game/gameplay/TrajectoryParabola.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

void TrajectoryParabola::DoMove(const glm::vec3& startPos, const glm::vec3& endPos, float t) {
    // The peak only moves with the ends (a target standing still keeps it for the whole flight).
    if (startPos != peakStart || endPos != peakEnd || height != peakHeight) {
        const float d = glm::length(endPos - startPos);
        // A step, not a ramp: the lift is all or nothing.
        peak =
            std::max(startPos.y, endPos.y) + std::floor(std::min(d / standardDist, 1.f)) * height;
        peakStart = startPos;
        peakEnd = endPos;
        peakHeight = height;
    }
    const float halfPi = glm::half_pi<float>();
    glm::vec3 position = startPos + (endPos - startPos) * t;
    if (t < 0.5f)
        position.y = startPos.y + (peak - startPos.y) * std::sin(2.f * t * halfPi);
    else
        position.y = peak + (endPos.y - peak) * (1.f - std::cos(2.f * (t - 0.5f) * halfPi));
    MoveOnward(position);
}
