/*
 * Times TweenManager::Tick over 110 endless animations and reports heap allocations per tick. The
 * manager's tweens write through raw pointers into a vector local to the benchmark, so they are
 * all killed before that vector goes out of scope.
 */
#include "../Support/AllocationCounter.h"

#include "Engine/Tween/TweenManager.h"
#include "Engine/Tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Engine::Tween;

namespace {

// One frame of 100 endless tweens and 10 endless sequences: steady state, nothing allocated.
void BM_TweenTick(benchmark::State& state) {
    TweenManager::KillAll();
    // Sized once and never grown: the lambdas keep pointers to its elements, which a reallocation
    // would leave dangling.
    std::vector<float> values(120, 0.0f);
    for (int i = 0; i < 100; ++i) {
        float* v = &values[static_cast<std::size_t>(i)];
        // Durations run from 0.5 to 1.49 seconds, so the tweens don't all turn round in the same
        // tick.
        Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f + 0.01f * i)
            .SetLoops(-1, LoopType::Yoyo);
    }
    for (int i = 0; i < 10; ++i) {
        float* v = &values[100 + static_cast<std::size_t>(i)];
        Tweens::Sequence()
            .Append(Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.3f))
            .AppendInterval(0.1f)
            .AppendCallback([v] { *v += 0.0f; })
            .SetLoops(-1, LoopType::Yoyo);
    }
    // A tick of no length before the count starts keeps first-tick work out of the figure.
    TweenManager::Tick(0.0f, 0.0f);
    const std::size_t before = Bench::AllocationCount();
    for (auto _ : state)
        TweenManager::Tick(1.0f / 60.0f, 1.0f / 60.0f);
    benchmark::DoNotOptimize(values.data());
    state.counters["allocs/tick"] = benchmark::Counter(static_cast<double>(Bench::AllocationCount() - before),
                                                       benchmark::Counter::kAvgIterations);
    TweenManager::KillAll();
}
BENCHMARK(BM_TweenTick);

} // namespace
