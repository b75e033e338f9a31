/*
 * Draws a random number when an animation state is entered and writes it to a float parameter of
 * the animator, on the first entry only if so configured.
 */
#include "game/util/RandomAnimValue.h"

#include <cmath>

#include "engine/Animator.h"
#include "engine/Random.h"
#include "engine/World.h"

RandomAnimValue::RandomAnimValue(std::string parameter, float lower, float higher, bool round,
                                 bool once)
    : animParameterName(std::move(parameter)),
      lowerValue(lower),
      higherValue(higher),
      isRoundNumber(round),
      playOnce(once) {}

void RandomAnimValue::DoRandomValue(engine::Animator& animator) {
    // Rounding comes after the draw, so with bounds 0 and 3 the end values cover half the span of
    // the inner ones: 0 takes 0 to 0.5, 1 takes 0.5 to 1.5.
    float value = animator.GetWorld().GetService<engine::Random>().Range(lowerValue, higherValue);
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    if (isRoundNumber)
        value = std::nearbyint(value);
    animator.SetFloat(animParameterName, value);
}

void RandomAnimValue::OnStateEnter(engine::Animator& animator, const engine::StateInfo&) {
    // Only entries that drew are counted; calling DoRandomValue directly does not use up the
    // single play.
    if (playOnce && playCount > 0)
        return;
    DoRandomValue(animator);
    ++playCount;
}
