/*
 * Runs coroutines that pause for frames, seconds, conditions or other routines. Awaiting one of
 * the wait types records a RoutineWait in the routine's RoutineState; the scheduler's two steps
 * compare it with the clock and resume the innermost coroutine of a routine that is ready. Nested
 * routines share the state of the outermost one and pass control to each other directly. Ended
 * routines are only marked while a step runs and leave the list in Compact, so indexes stay valid.
 * The clock has to be up to date before a step is run.
 */
#include "engine/Routine.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/Log.h"

namespace engine {
namespace {

// Timed waits end a hair early rather than a frame late when frame steps don't add up exactly.
constexpr double kTimeTolerance = 1e-6;

RoutineState* StateOf(Routine::Handle routine) {
    return routine.promise().state;
}

void SetWait(Routine::Handle routine, RoutineWait::Kind kind, std::uint64_t frame, double until = 0,
             std::function<bool()> condition = {}, std::weak_ptr<RoutineState> other = {}) {
    RoutineState* state = StateOf(routine);
    if (!state)
        return;
    state->wait.kind = kind;
    state->wait.frame = frame;
    state->wait.until = until;
    state->wait.condition = std::move(condition);
    state->wait.other = std::move(other);
}

const RoutineScheduler::Clock& ClockOf(Routine::Handle routine) {
    // Stands in for the clock of a routine without a scheduler, so the wait types can read one
    // without a null check.
    static const RoutineScheduler::Clock none;
    RoutineState* state = StateOf(routine);
    return state && state->scheduler ? state->scheduler->clock : none;
}

}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_)
            handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_)
        handle_.destroy();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    // The child shares its parent's state, and current moves to the child so that the scheduler
    // resumes the innermost coroutine after a wait. Returning the child's handle starts it at
    // once, with no frame lost.
    RoutineState* state = parent.promise().state;
    child.promise().state = state;
    child.promise().parent = parent;
    if (state)
        state->current = child;
    return child;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle self) noexcept {
    RoutineState* state = self.promise().state;
    std::coroutine_handle<> parent = self.promise().parent;
    // A failed routine stops as a whole: its parents do not go on as if it had ended.
    if (parent && !(state && state->stopped)) {
        if (state)
            state->current = parent;
        return parent;
    }
    // Only the outermost routine ends the whole. Control then returns to Resume, which calls
    // Finish.
    if (state && !parent)
        state->done = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept {
    std::string what = "unknown error";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::Error("A timed routine failed and was stopped: " + what);
    // FinalAwaiter runs after this and reads the flag, which keeps a failed nested routine from
    // handing control back to its parent.
    if (state)
        state->stopped = true;
}

bool RoutineHandle::IsRunning() const {
    auto state = state_.lock();
    return state && !state->done && !state->stopped;
}

void NextFrame::await_suspend(Routine::Handle routine) const {
    SetWait(routine, RoutineWait::Kind::NextFrame, ClockOf(routine).frame);
}

void EndOfFrame::await_suspend(Routine::Handle routine) const {
    const auto& clock = ClockOf(routine);
    // Asked for during a frame: this frame's end; otherwise the end of the next frame.
    const bool thisFrame = clock.inFrame && !clock.inEndOfFrame;
    // Asked for in frame 7 before its end step, the wait ends in frame 7; asked for during that
    // step, it ends in frame 8.
    SetWait(routine, RoutineWait::Kind::EndOfFrame, thisFrame ? clock.frame : clock.frame + 1);
}

void WaitSeconds::await_suspend(Routine::Handle routine) const {
    const auto& clock = ClockOf(routine);
    SetWait(routine, RoutineWait::Kind::GameSeconds, clock.frame, clock.gameTime + seconds);
}

void WaitRealSeconds::await_suspend(Routine::Handle routine) const {
    const auto& clock = ClockOf(routine);
    SetWait(routine, RoutineWait::Kind::RealSeconds, clock.frame, clock.realTime + seconds);
}

void WaitUntil::await_suspend(Routine::Handle routine) const {
    SetWait(routine, RoutineWait::Kind::Condition, ClockOf(routine).frame, 0, condition);
}

void WaitFor::await_suspend(Routine::Handle awaiting) const {
    SetWait(awaiting, RoutineWait::Kind::Other, ClockOf(awaiting).frame, 0, {}, routine.State());
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& state : routines_)
        Finish(*state);
}

RoutineHandle RoutineScheduler::Start(Behaviour& host, Routine routine) {
    if (!routine.Valid())
        return {};
    auto state = std::make_shared<RoutineState>();
    state->root = routine.Release();
    state->current = state->root;
    state->host = &host;
    state->scheduler = this;
    // Must be set before Resume, because the wait types and nested routines reach the scheduler
    // through the promise.
    state->root.promise().state = state.get();
    routines_.push_back(state);
    // Runs the body up to its first wait, so a routine that never waits has already ended when the
    // caller gets the handle.
    Resume(state);
    return RoutineHandle(state);
}

void RoutineScheduler::Stop(const RoutineHandle& routine) {
    auto state = routine.State().lock();
    if (!state || state->done)
        return;
    // The mark comes first because a running coroutine's frame can't be destroyed under it; Resume
    // sees the mark and finishes it once control is back.
    state->stopped = true;
    // A routine that stops itself finishes when it next suspends.
    if (!state->running)
        Finish(*state);
}

void RoutineScheduler::StopAll(const Behaviour& host) {
    // Goes by index and holds the state, since destroying a coroutine frame runs the destructors
    // of its locals, which may add to the list.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        auto state = routines_[i];
        if (state->host == &host)
            Stop(RoutineHandle(state));
    }
}

void RoutineScheduler::RunFrameStep() {
    // Routines started during this step wait at least until the next frame anyway.
    ResumeReady(false);
}

void RoutineScheduler::RunEndOfFrameStep() {
    ResumeReady(true);
}

void RoutineScheduler::ResumeReady(bool endOfFrameStep) {
    // Most steps find every routine still waiting out its seconds (the fallen wait ten before
    // they are cleared away): then the step needs no look at each of them.
    if (StillQuiet(endOfFrameStep)) {
        Compact();
        return;
    }
    // Reset before the loop, so a resume in this step or a later Start sets it again and forces a
    // full pass next time: the notes below miss the wait a resumed routine has just taken on.
    resumed_ = false;
    Quiet quiet;
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!Ready(*routines_[i], endOfFrameStep)) {
            quiet.Note(*routines_[i]);
            continue;
        }
        // Held here: the routine it runs may start others and move the list.
        const auto state = routines_[i];
        Resume(state);
    }
    quiet_ = quiet;
    Compact();
}

bool RoutineScheduler::StillQuiet(bool endOfFrameStep) const {
    if (resumed_)
        return false;
    if (endOfFrameStep)
        return !quiet_.endOfFrame;
    // With game-time waits until 5 and 9 and nothing else pending, frame steps are skipped until
    // the game time reaches 5, less the tolerance.
    return !quiet_.untimed && !(clock.gameTime >= quiet_.gameTime) &&
           !(clock.realTime >= quiet_.realTime);
}

void RoutineScheduler::Quiet::Note(const RoutineState& state) {
    if (state.done || state.stopped || state.running)
        return;
    switch (state.wait.kind) {
        case RoutineWait::Kind::None:
            return;
        case RoutineWait::Kind::EndOfFrame:
            endOfFrame = true;
            return;
        case RoutineWait::Kind::GameSeconds:
            gameTime = std::min(gameTime, state.wait.until - kTimeTolerance);
            return;
        case RoutineWait::Kind::RealSeconds:
            realTime = std::min(realTime, state.wait.until - kTimeTolerance);
            return;
        default:
            // Waits for the next frame, a condition or another routine have no known end time, so
            // a single one keeps the frame steps looking.
            untimed = true;
            return;
    }
}

std::size_t RoutineScheduler::Count() const {
    return std::count_if(routines_.begin(), routines_.end(),
                         [](const auto& state) { return !state->done && !state->stopped; });
}

bool RoutineScheduler::Ready(const RoutineState& state, bool endOfFrameStep) const {
    if (state.done || state.stopped || state.running)
        return false;
    const RoutineWait& wait = state.wait;
    if (wait.kind == RoutineWait::Kind::EndOfFrame)
        return endOfFrameStep && clock.frame >= wait.frame;
    // A wait asked for in frame 7 is first looked at in frame 8, even one of zero seconds.
    if (endOfFrameStep || clock.frame <= wait.frame)
        return false;
    switch (wait.kind) {
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::GameSeconds:
            return clock.gameTime >= wait.until - kTimeTolerance;
        case RoutineWait::Kind::RealSeconds:
            return clock.realTime >= wait.until - kTimeTolerance;
        case RoutineWait::Kind::Condition:
            return !wait.condition || wait.condition();
        case RoutineWait::Kind::Other:
            // Also ready when the other routine was stopped or its state is gone, as the weak
            // pointer then locks to null.
            return !RoutineHandle(wait.other).IsRunning();
        default:
            return false;
    }
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
    resumed_ = true;
    state->running = true;
    // Cleared before resuming, because the coroutine records its next wait while it runs.
    state->wait = {};
    state->current.resume();
    state->running = false;
    const bool ended = state->done;
    if (state->done || state->stopped)
        Finish(*state);
    // Only a routine that reached its end wakes its waiters here; those of a stopped one are found
    // ready by a frame step.
    if (ended)
        WakeWaitersOf(*state);
}

void RoutineScheduler::WakeWaitersOf(const RoutineState& ended) {
    // Routines waiting for this one go on at once, so a chain loses no frame per link.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        // Held by value, as resuming it may move the list. A waiter that ends in turn wakes its
        // own waiters through Resume, so a chain unwinds by recursion.
        auto waiter = routines_[i];
        const RoutineWait& wait = waiter->wait;
        if (wait.kind == RoutineWait::Kind::Other && wait.other.lock().get() == &ended &&
            !waiter->running && !waiter->done && !waiter->stopped)
            Resume(waiter);
    }
}

// May run twice for one routine: root is emptied before its frame is destroyed, so a second call,
// even from a destructor in that frame, destroys nothing.
void RoutineScheduler::Finish(RoutineState& state) {
    finished_ = true;
    if (!state.done)
        state.stopped = true;
    state.host = nullptr;
    state.current = {};
    // Destroying the outermost frame destroys the nested routines it is waiting on.
    if (state.root)
        std::exchange(state.root, {}).destroy();
}

void RoutineScheduler::Compact() {
    if (!finished_)
        return;
    std::erase_if(routines_, [](const auto& state) { return state->done || state->stopped; });
    finished_ = false;
}

}  // namespace engine
