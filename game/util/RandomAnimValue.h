#pragma once

#include <string>

#include "engine/StateBehaviour.h"

// On entering its animation state, sets a float parameter to a random value of a range.
class RandomAnimValue : public engine::StateBehaviour {
public:
    RandomAnimValue(std::string parameter, float lower, float higher, bool round = true,
                    bool once = false);

    // Draws a value from [lowerValue, higherValue] (rounded, halves to even, when asked) and
    // sets the parameter to it.
    void DoRandomValue(engine::Animator& animator);

    void OnStateEnter(engine::Animator& animator, const engine::StateInfo& state) override;

    std::string animParameterName;
    float lowerValue;
    float higherValue;
    bool isRoundNumber;
    bool playOnce;

private:
    int playCount = 0;
};
