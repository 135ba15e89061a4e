#include "../Support/AllocationCounter.h"

#include "Engine/Rx/ReactiveProperty.h"
#include "Engine/Rx/Subject.h"

#include <benchmark/benchmark.h>

using namespace Engine::Rx;

namespace {

// Publishing to 10 observers: a walk over the list, no copies and no heap traffic.
void BM_SubjectPublishTo10(benchmark::State& state) {
    Subject<int> subject;
    long long sum = 0;
    for (int i = 0; i < 10; ++i)
        subject.Subscribe([&sum](const int& v) { sum += v; });
    const std::size_t before = Bench::AllocationCount();
    int value = 0;
    for (auto _ : state)
        subject.OnNext(++value);
    benchmark::DoNotOptimize(sum);
    state.counters["allocs/publish"] = benchmark::Counter(
        static_cast<double>(Bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SubjectPublishTo10);

// The same through an operator chain and a property, as presenters subscribe to a status.
void BM_PropertyWhereSelectTo10(benchmark::State& state) {
    ReactiveProperty<int> status(0);
    long long sum = 0;
    for (int i = 0; i < 10; ++i)
        status.AsObservable()
            .Where([](const int& v) { return v % 2 == 0; })
            .Select([](const int& v) { return v * 2; })
            .Subscribe([&sum](const int& v) { sum += v; });
    const std::size_t before = Bench::AllocationCount();
    int value = 0;
    for (auto _ : state)
        status.SetValue(++value);
    benchmark::DoNotOptimize(sum);
    state.counters["allocs/publish"] = benchmark::Counter(
        static_cast<double>(Bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PropertyWhereSelectTo10);

// Subscribing is where the cost goes: the entry, the observer and the handle.
void BM_SubjectSubscribeAndDispose(benchmark::State& state) {
    Subject<int> subject;
    for (int i = 0; i < 10; ++i)
        subject.Subscribe([](const int&) {});
    const std::size_t before = Bench::AllocationCount();
    for (auto _ : state)
        subject.Subscribe([](const int&) {}).Dispose();
    state.counters["allocs/subscription"] = benchmark::Counter(
        static_cast<double>(Bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SubjectSubscribeAndDispose);

} // namespace
