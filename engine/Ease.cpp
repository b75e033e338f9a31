#include "engine/Ease.h"

// The easing curves live in glm's extension set, which has to be switched on explicitly.
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/easing.hpp>

namespace engine {

float Evaluate(Ease ease, float t) {
    // The curves are only defined on [0, 1]; pinning the ends also hides their rounding.
    if (!(t > 0.f))
        return 0.f;
    if (t >= 1.f)
        return 1.f;
    switch (ease) {
        case Ease::Linear:
            return glm::linearInterpolation(t);
        case Ease::QuadIn:
            return glm::quadraticEaseIn(t);
        case Ease::QuadOut:
            return glm::quadraticEaseOut(t);
        case Ease::CubicIn:
            return glm::cubicEaseIn(t);
        case Ease::SineIn:
            return glm::sineEaseIn(t);
        case Ease::SineOut:
            return glm::sineEaseOut(t);
        case Ease::SineInOut:
            return glm::sineEaseInOut(t);
        case Ease::BackOut:
            return glm::backEaseOut(t);
    }
    return t;
}

}  // namespace engine
