#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Object.h"

namespace engine {

namespace detail {
class SinkBase;
template <class T>
class Sink;
}  // namespace detail

// A handle to one subscription of a stream. Dropping the handle does not end the subscription;
// Dispose does, or the stream completing, or the object it was tied to with AddTo going away.
// Safe to keep after the stream and the world are gone.
class Subscription {
public:
    // An empty handle: already disposed.
    Subscription() = default;

    // Ends the subscription: no more values, and the source lets go of it. Idempotent.
    void Dispose() const;
    // True once disposed or completed.
    bool IsDisposed() const;
    // Ties the subscription to an object: it is disposed once the object is deleted or about to
    // be (a scene object waiting for the end of the frame counts as gone), and no value reaches
    // it after that. Needs the world's Timers service, which it makes if need be.
    Subscription& AddTo(Ref<Object> object);

    // Wraps a subscriber's end; streams make handles this way.
    explicit Subscription(std::weak_ptr<detail::SinkBase> sink) : sink_(std::move(sink)) {}

private:
    std::weak_ptr<detail::SinkBase> sink_;
};

// Holds subscriptions and disposes them all at once, at the latest when it is destroyed: a
// behaviour keeps one as a member so its subscriptions end with it.
class CompositeSubscription {
public:
    CompositeSubscription() = default;
    ~CompositeSubscription() { Dispose(); }
    CompositeSubscription(const CompositeSubscription&) = delete;
    CompositeSubscription& operator=(const CompositeSubscription&) = delete;

    // Holds one more subscription (ended ones are let go on the way).
    void Add(Subscription subscription) {
        std::erase_if(held_, [](const Subscription& each) { return each.IsDisposed(); });
        held_.push_back(std::move(subscription));
    }
    // Disposes every subscription held so far; the holder can be filled again afterwards.
    void Dispose() {
        auto held = std::move(held_);
        held_.clear();
        for (const Subscription& each : held)
            each.Dispose();
    }

private:
    std::vector<Subscription> held_;
};

// A stream of values of type T, on the main thread. An observable is a recipe: each Subscribe
// starts its own run of the source (a timer subscribed twice ticks twice, independently).
//
//   timers.Interval(1.f).Where([](auto n) { return n % 2 == 0; }).Take(3).Subscribe(
//       [](std::int64_t n) { Log::InfoF("tick {}", n); }).AddTo(owner);
template <class T>
class Observable {
public:
    // Starts the source for a new subscriber; the source keeps the sink while it emits and may
    // add teardown work to it (Sink::OnClose).
    using Source = std::function<void(const std::shared_ptr<detail::Sink<T>>&)>;

    // The empty stream: completes as soon as it is subscribed.
    Observable() = default;
    explicit Observable(Source source) : source_(std::move(source)) {}

    // Subscribes: onNext for every value, onCompleted once when the stream ends by itself.
    Subscription Subscribe(std::function<void(const T&)> onNext,
                           std::function<void()> onCompleted = {}) const;
    // The first count values; then it completes and stops the source.
    Observable Take(int count) const;
    // Only the values the predicate accepts.
    Observable Where(std::function<bool(const T&)> predicate) const;

private:
    Source source_;
};

// Turns an add-handler / remove-handler pair into a stream: subscribing calls add with a
// handler that emits, and add returns what remove needs to take that handler off again (for
// engine events, the listener token); disposing calls remove with it. Keep the event alive while
// subscribed, or tie the subscription to the event's owner with AddTo.
//
//   FromEvent<int>([&] (auto handler) { return gold.Changed.AddListener(handler); },
//                  [&] (ListenerToken token) { gold.Changed.RemoveListener(token); });
template <class T, class Add, class Remove>
Observable<T> FromEvent(Add add, Remove remove);

namespace detail {

// One subscriber's end of a stream. The source owns it while it emits; the Subscription handle
// only watches it, so a callback capturing its own handle makes no cycle.
class SinkBase {
public:
    virtual ~SinkBase() = default;

    // Ends it: teardowns run once, and the source drops it when it next looks.
    void Close() {
        if (closed_)
            return;
        closed_ = true;
        auto teardowns = std::move(teardowns_);
        teardowns_.clear();
        for (auto& teardown : teardowns)
            teardown();
    }
    bool IsClosed() const { return closed_; }
    // Adds work for when it ends (at once if it has ended).
    void OnClose(std::function<void()> teardown) {
        if (closed_)
            teardown();
        else
            teardowns_.push_back(std::move(teardown));
    }
    // Sets the check that tells when the object the subscription is tied to is gone.
    void SetGuard(std::function<bool()> gone) { gone_ = std::move(gone); }
    // True when closed; closes first if the tied object is gone.
    bool CheckClosed() {
        if (!closed_ && gone_ && gone_())
            Close();
        return closed_;
    }

private:
    bool closed_ = false;
    std::vector<std::function<void()>> teardowns_;
    std::function<bool()> gone_;
};

// A sink that hands values to a subscriber's callbacks.
template <class T>
class Sink final : public SinkBase {
public:
    Sink(std::function<void(const T&)> onNext, std::function<void()> onCompleted)
        : onNext_(std::move(onNext)), onCompleted_(std::move(onCompleted)) {}

    // Passes a value on, unless ended.
    void Next(const T& value) {
        if (!CheckClosed() && onNext_)
            onNext_(value);
    }
    // Ends the stream: the sink closes, then the subscriber hears of it.
    void Complete() {
        if (CheckClosed())
            return;
        Close();
        if (onCompleted_)
            onCompleted_();
    }

private:
    // Kept after closing: one of them may be the caller that closed it.
    std::function<void(const T&)> onNext_;
    std::function<void()> onCompleted_;
};

}  // namespace detail

inline void Subscription::Dispose() const {
    // Held for the call: closing may make the source let go of the sink.
    if (const std::shared_ptr<detail::SinkBase> sink = sink_.lock())
        sink->Close();
}

inline bool Subscription::IsDisposed() const {
    const std::shared_ptr<detail::SinkBase> sink = sink_.lock();
    return !sink || sink->IsClosed();
}

template <class T>
Subscription Observable<T>::Subscribe(std::function<void(const T&)> onNext,
                                      std::function<void()> onCompleted) const {
    auto sink = std::make_shared<detail::Sink<T>>(std::move(onNext), std::move(onCompleted));
    Subscription subscription(sink);
    if (source_)
        source_(sink);
    else
        sink->Complete();
    return subscription;
}

template <class T>
Observable<T> Observable<T>::Take(int count) const {
    return Observable([upstream = *this, count](const std::shared_ptr<detail::Sink<T>>& sink) {
        if (count <= 0) {
            sink->Complete();
            return;
        }
        const Subscription source = upstream.Subscribe(
            [sink, left = count](const T& value) mutable {
                sink->Next(value);
                if (--left == 0)
                    sink->Complete();
            },
            [sink] { sink->Complete(); });
        sink->OnClose([source] { source.Dispose(); });
    });
}

template <class T>
Observable<T> Observable<T>::Where(std::function<bool(const T&)> predicate) const {
    return Observable([upstream = *this, predicate](const std::shared_ptr<detail::Sink<T>>& sink) {
        const Subscription source = upstream.Subscribe(
            [sink, predicate](const T& value) {
                if (!predicate || predicate(value))
                    sink->Next(value);
            },
            [sink] { sink->Complete(); });
        sink->OnClose([source] { source.Dispose(); });
    });
}

template <class T, class Add, class Remove>
Observable<T> FromEvent(Add add, Remove remove) {
    return Observable<T>([add, remove](const std::shared_ptr<detail::Sink<T>>& sink) mutable {
        // The handler holds the sink, so the event keeps it for as long as the handler is on.
        std::function<void(const T&)> handler = [sink](const T& value) { sink->Next(value); };
        auto token = add(std::move(handler));
        sink->OnClose([remove, token]() mutable { remove(token); });
    });
}

}  // namespace engine
