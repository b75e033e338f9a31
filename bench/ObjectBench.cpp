#include "engine/Object.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

class Plain : public engine::Object {};

// Game code resolves weak handles everywhere (targets, boards, singletons).
void BM_ResolveHandle(benchmark::State& state) {
    Plain object;
    engine::Ref<Plain> handle(object);
    for (auto _ : state)
        benchmark::DoNotOptimize(handle.Get());
}
BENCHMARK(BM_ResolveHandle);

}  // namespace
