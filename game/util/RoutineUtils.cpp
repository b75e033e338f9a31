/*
 * Builds timed routines as coroutines that suspend on the engine's waits. Actions and callbacks
 * are taken by value, so they live in the coroutine and outlast the call that built it. The
 * routines that measure progress add up the current world's frame time after each wait, while
 * Chain hands its links to a host object and waits for them in turn.
 */
#include "game/util/RoutineUtils.h"

#include <cmath>

#include "engine/World.h"
#include "game/core/VoidObject.h"

namespace Kelm {
namespace {

float FrameTime() {
    return engine::World::Current().GetTime().DeltaTime();
}

}  // namespace

engine::Routine RoutineUtils::Chain(std::vector<engine::Routine> routines) {
    for (engine::Routine& routine : routines) {
        // On the host singleton: stopping the chain does not stop a link already running.
        engine::RoutineHandle link = VoidObject::Instance()->StartRoutine(std::move(routine));
        // Waiting here keeps the order: the next link is not started until this one is over.
        co_await engine::WaitFor(link);
    }
}

engine::Routine RoutineUtils::DelaySeconds(float delay, std::function<void()> action) {
    co_await engine::WaitSeconds(delay);
    action();
}

engine::Routine RoutineUtils::WaitForSeconds(float time) {
    co_await engine::WaitSeconds(time);
}

engine::Routine RoutineUtils::WaitForSecondsRealtime(float time) {
    co_await engine::WaitRealSeconds(time);
}

engine::Routine RoutineUtils::Do(std::function<void()> action) {
    action();
    co_await engine::NextFrame{};
}

engine::Routine RoutineUtils::DoNextFrame(std::function<void()> action) {
    co_await engine::EndOfFrame{};
    action();
}

engine::Routine RoutineUtils::LinearAction(float time, std::function<void(float)> callback) {
    float elapsed = 0;
    // With a time of 1 and frames of 0.4 the callback gets 0, 0.4, 0.8 and then 1 from the call
    // after the loop. A time of 0 skips the loop, and with it the division, and gives just the 1.
    while (elapsed < time) {
        callback(elapsed / time);
        co_await engine::EndOfFrame{};
        elapsed += FrameTime();
    }
    callback(1.f);
}

engine::Routine RoutineUtils::IntervalAction(float interval, float duration,
                                             std::function<void(int)> callback) {
    float elapsed = 0;
    // The last index handed out; -1 makes index 0 due on the first pass. The interval must be
    // above zero, as it divides the elapsed time.
    int count = -1;
    // The end is exclusive: an interval of 0.5 over a duration of 1 gives 0 and 1, but no 2 at the
    // end itself.
    while (elapsed < duration) {
        // At most one call a frame: a long frame is caught up one index per following frame.
        const int due = static_cast<int>(std::floor(elapsed / interval));
        if (count < due)
            callback(++count);
        co_await engine::EndOfFrame{};
        elapsed += FrameTime();
    }
}

}  // namespace Kelm
