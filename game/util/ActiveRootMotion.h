#pragma once

#include "engine/StateBehaviour.h"

// Switches root motion for its animation state, optionally snapping the animated object back
// onto its parent's pose on entry and on exit.
class ActiveRootMotion : public engine::StateBehaviour {
public:
    explicit ActiveRootMotion(bool active = true, bool resetOnEnter = true,
                              bool resetOnLeave = false)
        : isActive(active), resetOnStart(resetOnEnter), resetOnExit(resetOnLeave) {}

    void OnStateEnter(engine::Animator& animator, const engine::StateInfo& state) override;
    void OnStateExit(engine::Animator& animator, const engine::StateInfo& state) override;

    bool isActive;
    bool resetOnStart;
    bool resetOnExit;

private:
    // Moves the animated object to its parent's world position and rotation.
    static void ResetToParent(engine::Animator& animator);
};
