#include "game/util/RandomAnimValue.h"

#include <cmath>

#include "engine/Animator.h"
#include "engine/Random.h"
#include "engine/World.h"

RandomAnimValue::RandomAnimValue(std::string animParameterName, float lowerValue, float higherValue,
                                 bool isRoundNumber, bool playOnce)
    : animParameterName(std::move(animParameterName)),
      lowerValue(lowerValue),
      higherValue(higherValue),
      isRoundNumber(isRoundNumber),
      playOnce(playOnce) {}

void RandomAnimValue::DoRandomValue(engine::Animator& animator) {
    float value = animator.GetWorld().GetService<engine::Random>().Range(lowerValue, higherValue);
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    if (isRoundNumber)
        value = std::nearbyint(value);
    animator.SetFloat(animParameterName, value);
}

void RandomAnimValue::OnStateEnter(engine::Animator& animator, const engine::StateInfo&) {
    if (playOnce && playCount > 0)
        return;
    DoRandomValue(animator);
    ++playCount;
}
