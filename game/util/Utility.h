#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <vector>

#include "engine/Random.h"
#include "engine/World.h"

namespace engine {
class Transform;
}

namespace Kelm {

// Pointer, random, clock and facing helpers. Random draws come from the world's seeded source.
class Utility {
public:
    // True when the pointer is over at least one UI widget.
    static bool IsPointerOverUIObject();
    // True with the given chance: a uniform draw from [0, 1] is below the rate.
    static bool RandWithRate(float rate);
    // A uniform index into a list of this many entries.
    static int RandInd(int count);
    template <class T>
    static int RandInd(const std::vector<T>& list) {
        return RandInd(static_cast<int>(list.size()));
    }
    // A uniformly chosen entry of a non-empty list.
    template <class T>
    static const T& RandItem(const std::vector<T>& list) {
        return list[RandInd(list)];
    }
    // Whole seconds since 1970-01-01 00:00:00 UTC.
    static std::int32_t GetUTCTime();
    // Turns a transform a step (frame time x speed) towards looking along a direction; false
    // when it already looks that way (or there is no direction), so nothing turned.
    static bool LookAtDirection(engine::Transform& trans, const glm::vec3& direction,
                                float rotateSpeed);
    // The same with the rotation that looks along the direction (engine::LookRotation of it)
    // given, for callers that keep it while the direction stays.
    static bool LookAtDirection(engine::Transform& trans, const glm::vec3& direction,
                                const glm::quat& look, float rotateSpeed);
};

}  // namespace Kelm
