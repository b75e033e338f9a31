#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Behaviour;
class RoutineScheduler;
struct RoutineState;

// A timed routine: a coroutine that waits across frames.
//
//   engine::Routine Blink(Light& light) {
//       light.On();
//       co_await engine::WaitSeconds{0.5f};
//       light.Off();
//   }
//   behaviour.StartRoutine(Blink(light));
//
// A routine does nothing until it is started on a behaviour; it then runs at once up to its
// first wait, and stops when it ends or when its host behaviour is disabled or destroyed.
// Awaiting another Routine runs it nested: the outer one goes on when the inner one ends, and
// both stop together. Routine functions should take their arguments by value (or by
// reference to objects that outlive them); a capturing lambda must not be a routine.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    // True for a routine that holds a coroutine (and has not been started yet).
    bool Valid() const { return static_cast<bool>(handle_); }

    // Nested run: co_await Inner();
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    NestedAwaiter operator co_await() && noexcept { return {handle_}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle self) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> parent;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };

private:
    friend class RoutineScheduler;
    Handle Release() { return std::exchange(handle_, {}); }
    Handle handle_;
};

// What a running routine is waiting for.
struct RoutineWait {
    enum class Kind { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Condition, Other };
    Kind kind = Kind::None;
    std::uint64_t frame = 0;  // the frame in which the wait began (or, for EndOfFrame, ends)
    double until = 0;         // game or real time at which a timed wait ends
    std::function<bool()> condition;
    std::weak_ptr<RoutineState> other;
};

// The book-keeping of one started routine; engine use.
struct RoutineState {
    Routine::Handle root;
    std::coroutine_handle<> current;  // innermost running coroutine
    Behaviour* host = nullptr;        // cleared when the routine stops
    RoutineScheduler* scheduler = nullptr;
    RoutineWait wait;
    bool done = false;
    bool stopped = false;
    bool running = false;
};

// A handle to a started routine, for stopping it or waiting for it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}
    // True while the routine has neither ended nor been stopped.
    bool IsRunning() const;
    const std::weak_ptr<RoutineState>& State() const { return state_; }

private:
    std::weak_ptr<RoutineState> state_;
};

// The waits below record themselves on the awaiting routine and suspend it. Each has a
// constructor on purpose: the compiler we build with destroys brace-initialised aggregate
// temporaries of a co_await twice, which matters for the ones holding a handle or a function.
// Waits until the next frame's routine step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
    void await_suspend(Routine::Handle routine) const;
};

// Waits until the end of the current frame (after everything has been drawn).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
    void await_suspend(Routine::Handle routine) const;
};

// Waits this many seconds of game time (stops while the time scale is 0); at least a frame.
struct WaitSeconds {
    explicit WaitSeconds(float duration) : seconds(duration) {}
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
    float seconds;
    void await_suspend(Routine::Handle routine) const;
};

// Waits this many seconds of real time (ignores the time scale); at least a frame.
struct WaitRealSeconds {
    explicit WaitRealSeconds(float duration) : seconds(duration) {}
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
    float seconds;
    void await_suspend(Routine::Handle routine) const;
};

// Waits until the condition holds; tested once per frame, from the next frame on.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> holds) : condition(std::move(holds)) {}
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
    std::function<bool()> condition;
    void await_suspend(Routine::Handle routine) const;
};

// Waits until another started routine has ended (going on in the same step) or been stopped
// (going on at the next frame's routine step).
struct WaitFor {
    explicit WaitFor(RoutineHandle other) : routine(std::move(other)) {}
    void await_resume() const noexcept {}
    RoutineHandle routine;
    bool await_ready() const noexcept { return !routine.IsRunning(); }
    void await_suspend(Routine::Handle awaiting) const;
};

// Runs started routines at their steps of the frame; owned by the world.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Starts a routine on a host and runs it up to its first wait.
    RoutineHandle Start(Behaviour& host, Routine routine);
    // Stops one routine (a no-op for one that has ended).
    void Stop(const RoutineHandle& routine);
    // Stops every routine of a host.
    void StopAll(const Behaviour& host);
    // Resumes the routines whose frame-step waits are over (next frame, timed, condition, other).
    void RunFrameStep();
    // Resumes the routines waiting for the end of the frame.
    void RunEndOfFrameStep();
    // How many routines are running.
    std::size_t Count() const;

    // The frame and clock values waits are measured against; set by the world.
    struct Clock {
        std::uint64_t frame = 0;
        double gameTime = 0;
        double realTime = 0;
        bool inEndOfFrame = false;
        bool inFrame = false;
    };
    Clock clock;

private:
    bool Ready(const RoutineState& state, bool endOfFrameStep) const;
    // Resumes the routines present when the step began whose waits are over, then drops the ended.
    void ResumeReady(bool endOfFrameStep);
    void Resume(const std::shared_ptr<RoutineState>& state);
    void Finish(RoutineState& state);
    void WakeWaitersOf(const RoutineState& ended);
    void Compact();

    // What the waits of the routines left waiting by a step add up to: none of them is over
    // before these times, and whether any waits for something else or for the end of a frame.
    struct Quiet {
        double gameTime = std::numeric_limits<double>::infinity();
        double realTime = std::numeric_limits<double>::infinity();
        bool untimed = false;  // a wait for the next frame, a condition or another routine
        bool endOfFrame = false;
        void Note(const RoutineState& state);
    };
    // Whether the last step's look at every wait still tells that none is over in this step.
    bool StillQuiet(bool endOfFrameStep) const;

    std::vector<std::shared_ptr<RoutineState>> routines_;
    bool finished_ = false;  // a routine has ended or been stopped since the last compaction
    // Since the last step that looked at every wait: a routine has run and may wait anew.
    bool resumed_ = true;
    Quiet quiet_;
};

}  // namespace engine
