#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Observable.h"

namespace engine {

class World;
namespace detail {
struct TimersCore;
}

// The world's main-thread timers and dispatcher: reactive timer streams, posted calls and small
// per-frame routines.
//
//   timers.Timer(2.f).Subscribe([this](auto) { LoadNextLevel(); }).AddTo(this);
//   timers.Interval(1.f).Take(3).Subscribe([](std::int64_t n) { Tick(n); });
//
// Everything fires once a frame in FramePhase::AfterFrame (after every OnFrame, before routines
// and OnLateFrame): first the checks of subscriptions tied to objects, then posted calls, then
// timers, frame streams and routines in the order they were subscribed. Timer times are REAL
// seconds, measured from the start of the frame they were subscribed in, and ignore the time
// scale; a timer is due at the first frame whose real time has reached it. Something subscribed
// or posted before that step in a frame first fires in the same frame; from a callback during the
// step, in the next frame. A frame that spans several interval periods emits each of them. Main
// thread only; callbacks that throw are logged and their subscription ends.
class Timers {
public:
    explicit Timers(World& world);
    ~Timers();
    Timers(const Timers&) = delete;
    Timers& operator=(const Timers&) = delete;

    // Emits 0 once, after this many real seconds, then completes.
    Observable<std::int64_t> Timer(float seconds);
    // Emits 0, 1, 2 ... one each period of real seconds, without end. A period that is not
    // positive gives the empty stream and a warning.
    Observable<std::int64_t> Interval(float seconds);
    // Emits 0, 1, 2 ... once a frame, without end.
    Observable<std::int64_t> EveryFrame();
    // Calls an action once, at the next timers step.
    void Post(std::function<void()> action);
    // Calls step once a frame, from the next timers step on, until it returns false or the
    // subscription is disposed.
    Subscription StartMicroRoutine(std::function<bool()> step);

    // Looks after a subscription tied to an object, disposing it once the object is gone;
    // Subscription::AddTo uses this.
    void Watch(std::weak_ptr<detail::SinkBase> sink);

private:
    World& world_;
    int hook_ = 0;
    std::shared_ptr<detail::TimersCore>
        core_;  // streams hold it weakly, so a stream outliving the world is harmless
};

}  // namespace engine
