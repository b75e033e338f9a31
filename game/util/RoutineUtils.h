#pragma once

#include <functional>
#include <vector>

#include "engine/Routine.h"

namespace Kelm {

// Builders of the common timed routines. Each returns a routine for the caller to start on a
// behaviour of its choice; it stops when that behaviour stops.
class RoutineUtils {
public:
    // Runs the routines one after the other, each on the routine host singleton.
    static engine::Routine Chain(std::vector<engine::Routine> routines);
    // Waits seconds of game time, then runs the action.
    static engine::Routine DelaySeconds(float delay, std::function<void()> action);
    // Waits seconds of game time.
    static engine::Routine WaitForSeconds(float time);
    // Waits seconds of real time.
    static engine::Routine WaitForSecondsRealtime(float time);
    // Runs the action at once, then waits one frame.
    static engine::Routine Do(std::function<void()> action);
    // Runs the action at the end of the current frame.
    static engine::Routine DoNextFrame(std::function<void()> action);
    // Calls back with the share of time passed, from 0 at the start to exactly 1 at the end.
    static engine::Routine LinearAction(float time, std::function<void(float)> callback);
    // Calls back with 0, 1, 2 ... as each interval begins, until the duration has passed.
    static engine::Routine IntervalAction(float interval, float duration,
                                          std::function<void(int)> callback);
};

}  // namespace Kelm
