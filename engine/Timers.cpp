/*
 * Runs timers, frame streams, posted calls and small routines from one frame hook. Subscribing to
 * a stream adds an entry to a shared core, which the streams hold weakly and the service owns.
 * Once a frame the hook has the core close subscriptions whose object is gone, run posted calls,
 * then fire the entries in order. Callbacks may add or close entries during that step, so closed
 * ones are erased only at its end. Subscriptions tied to an object get a guard and join the watch
 * list.
 */
#include "engine/Timers.h"

#include <deque>
#include <exception>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

namespace engine {
namespace {

// Frame times are sums of float steps; a due time this close counts as reached.
constexpr double kTimeEpsilon = 1e-6;

using Count = std::int64_t;
using CountSink = detail::Sink<Count>;

// The scene object whose pending destruction ends a subscription tied to object.
Ref<SceneObject> HolderOf(Object* object) {
    if (auto* sceneObject = dynamic_cast<SceneObject*>(object))
        return Ref<SceneObject>(sceneObject);
    if (auto* behaviour = dynamic_cast<Behaviour*>(object))
        return Ref<SceneObject>(behaviour->GetSceneObject());
    // Other objects have no holder, so only their own disappearance ends the subscription.
    return {};
}

}  // namespace

namespace detail {

// What the streams share with the service: the subscriptions it steps every frame.
struct TimersCore {
    enum class Kind { Once, Repeat, Frame, Routine };
    struct Entry {
        Kind kind;
        std::shared_ptr<CountSink> sink;
        // Real time at which a Once or Repeat entry next fires; the other kinds ignore it.
        double due = 0;
        double period = 0;
        Count next = 0;
        // Set for Routine entries only.
        std::function<bool()> step;
    };

    explicit TimersCore(World& owner) : world(owner) {}

    double Now() const { return world.GetTime().RealTime(); }
    void Add(Kind kind, const std::shared_ptr<CountSink>& sink, double delay = 0,
             double period = 0) {
        entries.push_back({kind, sink, Now() + delay, period, 0, {}});
    }
    void Update();
    void CheckWatched();
    void RunPosted();
    void Fire(Entry& entry, double now);

    World& world;
    std::deque<Entry> entries;  // a deque, so entries added by callbacks never move the others
    std::vector<std::function<void()>> posted;
    // Weak, so being watched does not keep a subscription alive.
    std::vector<std::weak_ptr<SinkBase>> watched;
};

}  // namespace detail

namespace {

using Core = detail::TimersCore;

// A stream whose subscribers become entries of the core (nothing once the world is gone).
Observable<Count> CoreStream(const std::weak_ptr<Core>& weakCore,
                             std::function<void(Core&, const std::shared_ptr<CountSink>&)> add) {
    // Runs for each subscriber, so each gets its own entry, with its own start time and count.
    return Observable<Count>([weakCore, add](const std::shared_ptr<CountSink>& sink) {
        if (const auto core = weakCore.lock()) {
            add(*core, sink);
            return;
        }
        Log::Warning("A timer was subscribed after its world was gone; it never fires.");
        sink->Close();
    });
}

}  // namespace

void detail::TimersCore::Update() {
    CheckWatched();
    // Runs before the entries are counted, so a timer subscribed by a posted call is looked at in
    // this same step.
    RunPosted();
    const double now = Now();
    // Fixed before the loop, so entries added by callbacks wait for the next frame.
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = entries[i];
        // Held for the call: a callback may dispose its own subscription.
        const std::shared_ptr<CountSink> sink = entry.sink;
        if (sink->CheckClosed())
            continue;
        try {
            Fire(entry, now);
        } catch (const std::exception& error) {
            Log::ErrorF("A timer callback failed; its subscription was ended: {}", error.what());
            sink->Close();
        } catch (...) {
            Log::Error("A timer callback failed; its subscription was ended.");
            sink->Close();
        }
    }
    // Sinks are dropped only here, never while one of their callbacks may still be running.
    std::erase_if(entries, [](const Entry& entry) { return entry.sink->IsClosed(); });
}

void detail::TimersCore::CheckWatched() {
    // Taken out first, so a Watch call made during the checks adds to the new list, not the one
    // being walked.
    auto list = std::move(watched);
    watched.clear();
    for (auto& weak : list) {
        const auto sink = weak.lock();
        if (sink && !sink->CheckClosed())
            watched.push_back(std::move(weak));
    }
}

void detail::TimersCore::RunPosted() {
    // Taken out first, so an action that posts another neither disturbs this loop nor runs the new
    // one before the next step.
    auto actions = std::move(posted);
    posted.clear();
    for (auto& action : actions) {
        try {
            action();
        } catch (const std::exception& error) {
            Log::ErrorF("A posted call failed: {}", error.what());
        } catch (...) {
            Log::Error("A posted call failed.");
        }
    }
}

void detail::TimersCore::Fire(Entry& entry, double now) {
    CountSink& sink = *entry.sink;
    switch (entry.kind) {
        case Kind::Once:
            if (now + kTimeEpsilon >= entry.due) {
                sink.Next(0);
                sink.Complete();
            }
            return;
        case Kind::Repeat:
            // Catches up on every period the frame spans, unless a callback closes the sink. With
            // period 0.5, due 0.5 and now 1.2, it emits twice and leaves due at 1.5. Adding to due
            // rather than to now keeps late frames from shifting later ticks.
            while (!sink.IsClosed() && now + kTimeEpsilon >= entry.due) {
                entry.due += entry.period;
                sink.Next(entry.next++);
            }
            return;
        case Kind::Frame:
            sink.Next(entry.next++);
            return;
        case Kind::Routine:
            if (!entry.step())
                sink.Close();
            return;
    }
}

// --- Timers ---

Timers::Timers(World& world) : world_(world), core_(std::make_shared<Core>(world)) {
    // The hook captures this, so the destructor has to remove it.
    hook_ = world_.AddFrameHook(FramePhase::AfterFrame, [this] { core_->Update(); });
}

Timers::~Timers() {
    world_.RemoveFrameHook(hook_);
}

Observable<Count> Timers::Timer(float seconds) {
    // Negative and NaN delays become 0, which is due at the next step.
    const double delay = seconds > 0.f ? seconds : 0.0;
    return CoreStream(
        core_, [delay](Core& core, const auto& sink) { core.Add(Core::Kind::Once, sink, delay); });
}

Observable<Count> Timers::Interval(float seconds) {
    // Written as a negation so NaN is refused too. A period of 0 would never move due forward, and
    // the loop in Fire would not end.
    if (!(seconds > 0.f)) {
        Log::WarningF("An interval of {} seconds cannot tick; the stream is empty.", seconds);
        return {};
    }
    const double period = seconds;
    return CoreStream(core_, [period](Core& core, const auto& sink) {
        // The period is also the first delay, so the first tick comes one period after
        // subscribing.
        core.Add(Core::Kind::Repeat, sink, period, period);
    });
}

Observable<Count> Timers::EveryFrame() {
    return CoreStream(core_,
                      [](Core& core, const auto& sink) { core.Add(Core::Kind::Frame, sink); });
}

void Timers::Post(std::function<void()> action) {
    if (action)
        core_->posted.push_back(std::move(action));
}

Subscription Timers::StartMicroRoutine(std::function<bool()> step) {
    if (!step) {
        Log::Warning("A micro routine needs a step to run; none was started.");
        return {};
    }
    // This sink has no callbacks; it only carries the closed state that links the subscription to
    // the entry.
    auto sink = std::make_shared<CountSink>(nullptr, nullptr);
    core_->Add(Core::Kind::Routine, sink);
    // Add has just pushed this routine's entry, so it is the last one.
    core_->entries.back().step = std::move(step);
    return Subscription(sink);
}

void Timers::Watch(std::weak_ptr<detail::SinkBase> sink) {
    core_->watched.push_back(std::move(sink));
}

// --- Subscription ---

Subscription& Subscription::AddTo(Ref<Object> object) {
    const std::shared_ptr<detail::SinkBase> sink = sink_.lock();
    if (!sink || sink->IsClosed())
        return *this;
    const Ref<SceneObject> holder = HolderOf(object.Get());
    // Ends the subscription as soon as destruction is pending, not only once the object is gone.
    // The behaviour is checked apart from its holder, since it can be destroyed while the scene
    // object stays.
    sink->SetGuard([object, holder] {
        const SceneObject* scene = holder.Get();
        const auto* behaviour = dynamic_cast<const Behaviour*>(object.Get());
        return !object || (scene && scene->IsDestroying()) ||
               (behaviour && behaviour->IsDestroying());
    });
    if (sink->CheckClosed())
        return *this;  // tied to something already gone
    // Watching repeats the check every frame, so the subscription can end even if its stream emits
    // nothing more.
    if (World::Exists())
        World::Current().GetService<Timers>().Watch(sink);
    return *this;
}

}  // namespace engine
