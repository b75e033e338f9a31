#include "engine/Event.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <new>

// Counts heap allocations so the raise benchmarks show that raising allocates nothing.
namespace {
std::atomic<long> allocations{0};
}

[[gnu::noinline]] void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

// Reports heap allocations per iteration of the timed loop.
class AllocationCounter {
public:
    explicit AllocationCounter(benchmark::State& state) : state_(state), start_(allocations) {}
    ~AllocationCounter() {
        const double per =
            static_cast<double>(allocations - start_) /
            static_cast<double>(std::max<benchmark::IterationCount>(state_.iterations(), 1));
        state_.counters["allocs_per_iter"] = per;
    }

private:
    benchmark::State& state_;
    long start_;
};

struct Listener {
    int total = 0;
    void OnValue(int value) { total += value; }
};

// Damage, gold and board events fire many times a frame with a handful of listeners each.
void BM_EventRaise10Listeners(benchmark::State& state) {
    std::array<Listener, 10> listeners;
    engine::Event<int> event;
    for (Listener& listener : listeners)
        event.AddListener(&listener, &Listener::OnValue);
    int value = 0;
    AllocationCounter counter(state);
    for (auto _ : state) {
        event.Raise(++value);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(listeners[0].total);
}
BENCHMARK(BM_EventRaise10Listeners);

void BM_EventRaise10LambdaListeners(benchmark::State& state) {
    std::array<int, 10> totals{};
    engine::Event<int> event;
    for (int& total : totals)
        event.AddListener([&total](int value) { total += value; });
    int value = 0;
    AllocationCounter counter(state);
    for (auto _ : state) {
        event.Raise(++value);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(totals[0]);
}
BENCHMARK(BM_EventRaise10LambdaListeners);

// Engine-object listeners pay one extra check per call to see whether the object is alive.
class ObjectListener : public engine::Object {
public:
    int total = 0;
    void OnValue(int value) { total += value; }
};

void BM_EventRaise10ObjectListeners(benchmark::State& state) {
    std::array<ObjectListener, 10> listeners;
    engine::Event<int> event;
    for (ObjectListener& listener : listeners)
        event.AddListener(&listener, &ObjectListener::OnValue);
    int value = 0;
    AllocationCounter counter(state);
    for (auto _ : state) {
        event.Raise(++value);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(listeners[0].total);
}
BENCHMARK(BM_EventRaise10ObjectListeners);

// Subscribing and unsubscribing happen when units spawn and die, not per frame.
void BM_EventAddRemoveListener(benchmark::State& state) {
    std::array<Listener, 10> listeners;
    engine::Event<int> event;
    for (Listener& listener : listeners)
        event.AddListener(&listener, &Listener::OnValue);
    Listener extra;
    AllocationCounter counter(state);
    for (auto _ : state) {
        event.AddListener(&extra, &Listener::OnValue);
        event.RemoveListener(&extra, &Listener::OnValue);
    }
}
BENCHMARK(BM_EventAddRemoveListener);

}  // namespace
